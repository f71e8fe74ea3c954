/*
 * Shows a web page, an embedded video or a placeholder for a flash file in a page item, by driving
 * a child web view. Loads end in onLoadFinished, which marks the page as shown or puts a failure
 * text in its place, so a failed page leads to a second load. The requested address and two flags
 * are set before the view is told to load, and they decide which address save writes. Edit mode,
 * kept in the view as well, settles whether input goes to the content or to the item.
 */
#include "items/web/pxgraphicswebitem.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsBlurEffect>
#include <QPainter>
#include <QWebFrame>
#include <QWebSettings>
#include "items/pxitemelement.h"
#include "items/web/pxgraphicswebview.h"
#include "items/web/pxwebpage.h"
#include "model/pxxmlnumber.h"
#include "pxitemeffect.h"

namespace {

// Element names by content kind.
const char *const elementNames[3] = {"WebObject", "WebMediaObject", "WebFlashObject"};

// The kind indexes elementNames directly, so it must be 0 to 2: save checks the range first, and
// reconstruct passes on only what kindOf has found.
PxItemElement::Form formOf(int kind)
{
    PxItemElement::Form form;
    form.tagName = QLatin1String(elementNames[kind]);
    form.defaultWidth = QLatin1String(kind == PxGraphicsWebItem::WebPage ? "640" : "320");
    form.defaultHeight = QLatin1String(kind == PxGraphicsWebItem::WebPage ? "480" : "240");
    form.hasResource = kind == PxGraphicsWebItem::FlashFile;
    return form;
}

int kindOf(const QString &tagName)
{
    for (int kind = PxGraphicsWebItem::OnlineVideo; kind <= PxGraphicsWebItem::FlashFile; ++kind) {
        if (tagName == QLatin1String(elementNames[kind]))
            return kind;
    }
    return tagName == QLatin1String(elementNames[0]) ? int(PxGraphicsWebItem::WebPage) : -1;
}

// Positions of web elements are whole numbers; anything else reads as 0.
qreal wholeNumber(const QDomElement &element, const QString &name)
{
    // toInt reads the whole text or nothing: "-7" gives -7, but "12.5" gives 0.
    return element.attribute(name, QStringLiteral("0")).toInt(nullptr, 10);
}

} // namespace

PxGraphicsWebItem::PxGraphicsWebItem(QGraphicsItem *parent)
    : PxPageElement(parent)
    , contentKind(WebPage)
    , webView(new PxGraphicsWebView(this))
{
    // The page has to be set before the settings below, because a view's settings belong to its
    // current page. The casts to PxWebPage in this class rely on it too.
    webView->setPage(new PxWebPage(webView));
    webView->setPos(0, 0);
    // Content comes from documents: no plug-ins (no flash player exists here anyway).
    webView->settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    webView->settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    webView->setFlag(QGraphicsItem::ItemIsSelectable, false);
    webView->setFlag(QGraphicsItem::ItemIsMovable, false);
    webView->setFlag(QGraphicsItem::ItemIsFocusable, false);
    webView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    connect(webView, &QGraphicsWebView::linkClicked, this, &PxGraphicsWebItem::linkClickedSlot);
    connect(webView, &QGraphicsWebView::loadFinished, this, &PxGraphicsWebItem::onLoadFinished);
    connect(webView, &QGraphicsWebView::loadProgress, this, &PxGraphicsWebItem::onLoadProgress);
    connect(webView, &QGraphicsWebView::loadStarted, this, &PxGraphicsWebItem::onLoadStarted);
    connect(static_cast<PxWebPage *>(webView->page()), &PxWebPage::navigationAccepted, this,
            &PxGraphicsWebItem::onNavigationAccepted);
    PxGraphicsWebItem::setSize(QSizeF(400, 400), Qt::IgnoreAspectRatio);
}

PxGraphicsWebItem::~PxGraphicsWebItem()
{
    // The view goes first, while this item can still take its last signals.
    webView->disconnect(this);
    // The null pointer left behind is what url, html, setHtml and loadPage check for.
    delete webView;
    webView = nullptr;
}

QUrl PxGraphicsWebItem::url() const
{
    return webView ? webView->url() : QUrl();
}

QString PxGraphicsWebItem::html() const
{
    return webView ? webView->page()->mainFrame()->toHtml() : QString();
}

void PxGraphicsWebItem::setHtml(QString html)
{
    if (!webView)
        return;
    // Content given as HTML has no requested address, so pageAddress follows the view's own URL.
    // The state is set before the call, so that a load finishing within it finds the flags ready.
    m_requestedUrl = QUrl();
    m_pageShown = true;
    m_showingFailure = false;
    webView->setHtml(html);
}

void PxGraphicsWebItem::loadPage(QUrl url)
{
    if (!webView)
        return;
    m_requestedUrl = url;
    m_pageShown = false;
    m_showingFailure = false;
    webView->load(url);
}

QUrl PxGraphicsWebItem::pageAddress() const
{
    return m_pageShown ? url() : m_requestedUrl;
}

QString PxGraphicsWebItem::mediaHtml(const QString &address)
{
    const QString source = PxWebPage::isWebAddress(QUrl(address)) ? address.toHtmlEscaped() : QString();
    return QStringLiteral("<iframe width=100% height=90% src=\"") + source
           + QStringLiteral("\" frameborder=\"0\" allowfullscreen></iframe>");
}

void PxGraphicsWebItem::setSize(QSizeF size, Qt::AspectRatioMode mode)
{
    // Must come before the size changes, or the scene would go on using the old rectangle. The
    // view takes the size as asked, while the base may settle on another: a request of 10 x 300
    // gives a view 10 wide in an item 40 wide.
    prepareGeometryChange();
    webView->resize(size);
    PxPageElement::setSize(size, mode);
}

QRectF PxGraphicsWebItem::boundingRect() const
{
    return PxPageElement::boundingRect();
}

// These settings must change together: the view routes each event by m_editMode, and it can take
// the keyboard focus only while it is focusable.
void PxGraphicsWebItem::enableEditMode(bool on)
{
    webView->m_editMode = on;
    webView->setFlag(QGraphicsItem::ItemIsFocusable, on);
    webView->setCursor(on ? Qt::ArrowCursor : Qt::OpenHandCursor);
    PxPageElement::enableEditMode(on);
}

void PxGraphicsWebItem::setEditableMode(bool on)
{
    PxElement::setEditableMode(on);
    const bool editable = isEditableMode();
    // Taking the selectable flag from a selected item deselects it, and itemChange then turns edit
    // mode off. That is why edit mode is turned on only after the flags are set.
    setFlag(QGraphicsItem::ItemIsSelectable, editable);
    setFlag(QGraphicsItem::ItemIsMovable, editable);
    // Shown lessons hand every click to the content.
    if (!editable)
        enableEditMode(true);
}

int PxGraphicsWebItem::type() const
{
    return Type;
}

void PxGraphicsWebItem::setResourceFile(QString path)
{
    const QString old = m_resFileName;
    if (path.isEmpty())
        return;
    // The new path is stored and shown before the signal, so a listener finds the item already
    // changed. A listener may fill in replacement, such as the path of a copy, which is then kept
    // and shown instead. It must be connected directly, since replacement is read as soon as emit
    // returns.
    m_resFileName = path;
    showFlash(path);
    QString replacement = QLatin1String("");
    emit resourceChanged(this, old, path, replacement);
    if (!replacement.isEmpty()) {
        m_resFileName = replacement;
        showFlash(replacement);
    }
}

// No flash player runs here: the file is kept and shown as a plain placeholder of the
// size the embedded player had.
void PxGraphicsWebItem::showFlash(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath() + "/";
    const QString name = QString(path).remove(folder);
    const QRectF r = boundingRect();
    // The bounding rectangle includes a margin: at 400 x 400 it is 440 wide, and 440 - 60 gives a
    // box of 380 pixels. This is worked out once, so a later setSize leaves the box as it was.
    const QString html = QStringLiteral("<html><body><div id=\"px-flash\" style=\"width:%2px;height:%3px;"
                                        "box-sizing:border-box;border:1px dashed #837fa4;color:#837fa4;text-align:center;"
                                        "overflow:hidden\">%1</div></body></html>")
                             .arg(name.toHtmlEscaped())
                             .arg(r.width() - 60, 0, 'g', -1)
                             .arg(r.height() - 60, 0, 'g', -1);
    m_pageShown = true;
    m_showingFailure = false;
    webView->setHtml(html, QUrl::fromLocalFile(folder));
}

void PxGraphicsWebItem::onLoadStarted()
{
    auto *blur = new QGraphicsBlurEffect(this);
    blur->setBlurRadius(6);
    blur->setBlurHints(QGraphicsBlurEffect::AnimationHint);
    PxItemEffect::set(webView, blur);
}

void PxGraphicsWebItem::onLoadFinished(bool ok)
{
    PxItemEffect::set(webView, nullptr);
    if (m_showingFailure) {
        // The failure text itself has loaded; the item keeps its own address.
        m_showingFailure = false;
        return;
    }
    if (ok) {
        m_pageShown = true;
        return;
    }
    // The flag must be set before setHtml, or the end of the failure text's own load would count
    // as the page being shown. The reason is read while the argument is built, before the new load
    // starts and clears it.
    m_pageShown = false;
    m_showingFailure = true;
    webView->setHtml(PxWebPage::failureHtml(static_cast<PxWebPage *>(webView->page())->mainFrameError()));
}

void PxGraphicsWebItem::onLoadProgress(int)
{
}

void PxGraphicsWebItem::linkClickedSlot(QUrl url)
{
    if (PxWebPage::isWebAddress(url))
        loadPage(url);
}

void PxGraphicsWebItem::onNavigationAccepted(const QUrl &url)
{
    // A link or form in the page starts a load without loadPage, so the same state is set here. If
    // that load fails, save writes the new address, not that of the page left behind.
    m_requestedUrl = url;
    m_pageShown = false;
    m_showingFailure = false;
}

void PxGraphicsWebItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    PxPageElement::mousePressEvent(event);
}

void PxGraphicsWebItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    PxPageElement::mouseReleaseEvent(event);
}

void PxGraphicsWebItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    PxPageElement::mouseMoveEvent(event);
}

// The view passes this event on only while edit mode is off, so the double click that enters the
// mode never reaches the content itself.
void PxGraphicsWebItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (isEditableMode())
        enableEditMode(true);
    PxPageElement::mouseDoubleClickEvent(event);
}

QVariant PxGraphicsWebItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // This change is announced before it happens: value holds the new state and isSelected() still
    // the old one, so the second branch runs only for a real deselection.
    if (change == ItemSelectedChange) {
        if (value.toBool()) {
            if (isEditableMode())
                webView->m_showFrame = true;
        } else if (isSelected()) {
            webView->clearFocus();
            enableEditMode(false);
            if (isEditableMode())
                webView->m_showFrame = false;
        }
    }
    return PxPageElement::itemChange(change, value);
}

void PxGraphicsWebItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    PxPageElement::paint(painter, option, widget);
}

void PxGraphicsWebItem::save(QString folder, QDomDocument &doc, QDomElement &parent)
{
    // contentKind is a public int, so the range is checked before it indexes elementNames. Outside
    // 0 to 2 nothing is written.
    if (contentKind < WebPage || contentKind > FlashFile)
        return;
    const PxItemElement::Form form = formOf(contentKind);
    QDomElement element = PxItemElement::createElement(doc, form, this);
    if (contentKind == WebPage) {
        element.setAttribute(QStringLiteral("url"), pageAddress().toString());
    } else if (contentKind == OnlineVideo) {
        element.setAttribute(QStringLiteral("url"), mediaUrl);
    } else {
        const QString name = QFileInfo(m_resFileName).fileName();
        // The element is written even when the file no longer exists. QFile::copy does not
        // overwrite, so a file of that name already in the folder stays.
        if (QFileInfo::exists(m_resFileName))
            QFile::copy(m_resFileName, folder + "/" + name);
        PxItemElement::setFileName(element, m_resFileName);
    }
    PxItemElement::appendEffects(doc, element, graphicsEffect());
    parent.appendChild(element);
}

PxPageElement *PxGraphicsWebItem::reconstruct(QString folder, QDomElement &element)
{
    const int kind = kindOf(element.nodeName());
    if (kind < 0)
        return nullptr;
    const PxItemElement::Form form = formOf(kind);
    PxItemElement::Values values = PxItemElement::readValues(element, form);
    values.x = wholeNumber(element, QStringLiteral("x"));
    values.y = wholeNumber(element, QStringLiteral("y"));
    QGraphicsEffect *effect = PxItemElement::readEffect(element);
    const QString address = element.attribute(QStringLiteral("url"), QString());
    if (kind == WebPage) {
        PxItemElement::applyValues(this, values, form, effect);
        loadPage(QUrl(address));
        return this;
    }
    // The flash placeholder takes the size of the element: the file comes after it.
    PxItemElement::applyValues(this, values, form, nullptr);
    if (kind == FlashFile)
        setResourceFile(PxItemElement::resourcePath(folder, values.fileName));
    if (effect)
        PxItemEffect::set(this, effect);
    contentKind = kind;
    if (kind == OnlineVideo) {
        mediaUrl = address;
        setHtml(mediaHtml(address));
    }
    return this;
}

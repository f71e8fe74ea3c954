/*
 * Shows start tiles and two history lists and turns each click into one of two signals. History
 * records arrive as string lists; the create methods check them and build a row whose column 2
 * carries a prefixed link, which rowClicked later sends out unchanged. Tiles and the two buttons
 * share one signal and therefore one range of ids. Layout, fonts and shadows are set once in the
 * constructor, while the skin pictures behind the widgets are drawn anew in each paintEvent.
 */
#include "pxwelcomepage.h"
#include "pxplaintext.h"

#include <QHeaderView>

#include <QDate>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

#include "pxdrawing.h"
#include "pxstartbutton.h"
#include "pxwidgetscreen.h"
#include "ui_pxwelcomepage.h"

namespace {

// The prefix tells the receiver which kind of row was clicked, as linkClicked sends 0 as its id
// for all of them.
const QString localLinkPrefix = QStringLiteral("7_");
const QString serverLinkPrefix = QStringLiteral("8_");
const QString libraryLinkPrefix = QStringLiteral("9_");
const QString serverMark = QStringLiteral("#$#");
const QString libraryMark = QStringLiteral("#L#");
// Joins the record's fields inside a link. The fields are not escaped, so whoever splits the link
// relies on this exact text.
const QString linkSeparator = QStringLiteral("$#$");

const int localFields = 3;
const int serverFields = 8;
const int libraryFields = 7;
// Columns 0 and 1 show the name and the date; this one carries the link from appendRow to
// rowClicked.
const int linkColumn = 2;

// The date column shows a history date only when it reads as one; a damaged
// record keeps its row but not its garbage.
QString checkedDate(const QString &text, const QString &format)
{
    // The text must match the format and be a real day: "31.02.2024" gives an empty string,
    // "28.02.2024" comes back unchanged.
    return QDate::fromString(text, format).isValid() ? text : QString();
}

QGraphicsDropShadowEffect *newShadow(const QColor &colour, qreal blurRadius)
{
    // A new effect for every call, because a graphics effect can serve only one widget at a time
    // and that widget takes ownership of it.
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setOffset(1, 1);
    shadow->setColor(colour);
    shadow->setBlurRadius(blurRadius);
    return shadow;
}

} // namespace

PxWelcomePage::PxWelcomePage(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_PxWelcomePage)
{
    // The widgets must exist before the setup calls below, which all reach them through m_ui.
    m_ui->setupUi(this);
    m_renderer = new QSvgRenderer(this);

    setupShadows();
    setupTree(m_ui->documentList, 220, 70);
    setupTree(m_ui->libraryList, 190, 70);
    setupFonts();

    connect(m_ui->libBtn, SIGNAL(clicked()), this, SLOT(libBtnClicked()));
    connect(m_ui->docBtn, SIGNAL(clicked()), this, SLOT(docBtnClicked()));
    // The lists report a change of the current row rather than a click, which is why rowClicked
    // has to clear the current row again.
    connect(m_ui->documentList, SIGNAL(currentItemChanged(QTreeWidgetItem*,QTreeWidgetItem*)),
            this, SLOT(onDocTreeClick(QTreeWidgetItem*,QTreeWidgetItem*)));
    connect(m_ui->libraryList, SIGNAL(currentItemChanged(QTreeWidgetItem*,QTreeWidgetItem*)),
            this, SLOT(onLibTreeClick(QTreeWidgetItem*,QTreeWidgetItem*)));
}

PxWelcomePage::~PxWelcomePage()
{
    delete m_ui;
}

double PxWelcomePage::calculateResolutionCoefficient() const
{
    return PxWidgetScreen::resolutionCoefficient(this);
}

double PxWelcomePage::calculateDpiCoefficient() const
{
    return PxWidgetScreen::dpiCoefficient(this);
}

void PxWelcomePage::setupShadows()
{
    // With a blur of 0 the shadow is a sharp white copy one pixel to the right and below; the
    // buttons get a soft grey one instead.
    m_ui->welcomeBody->setGraphicsEffect(newShadow(Qt::white, 0));
    m_ui->welcomeFooter->setGraphicsEffect(newShadow(Qt::white, 0));
    m_ui->docBtn->setGraphicsEffect(newShadow(QColor(124, 124, 124, 255), 7));
    m_ui->libBtn->setGraphicsEffect(newShadow(QColor(124, 124, 124, 255), 7));
}

void PxWelcomePage::setupTree(QTreeWidget *tree, int firstColumn, int secondColumn)
{
    tree->setColumnWidth(0, firstColumn);
    tree->setColumnWidth(1, secondColumn);
    // The name takes what the date leaves: on a smaller screen the list is scaled down
    // with the window, and the date stays whole in view.
    tree->header()->setStretchLastSection(false);
    // Stretch overrides the first column's width set above, while Fixed holds the second at its
    // given 70 pixels. Both sections must already exist, so the form has to define at least two
    // columns.
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // Without focus the arrow keys cannot move the current row, which would count as a click and
    // open a document.
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->setFocusPolicy(Qt::NoFocus);
    tree->viewport()->setCursor(Qt::PointingHandCursor);
}

void PxWelcomePage::setupFonts()
{
    // Sizes are worked out for the screen the page is on at construction; nothing here
    // recalculates them later.
    const auto font = [this](int base) {
        return PxWidgetScreen::boldArial(base, calculateResolutionCoefficient(),
                                         calculateDpiCoefficient());
    };
    const QFont captionFont = font(9);
    const QFont headingFont = font(13);
    const QFont listFont = font(8);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->label), static_cast<QWidget *>(m_ui->label_2),
                       static_cast<QWidget *>(m_ui->label_3),
                       static_cast<QWidget *>(m_ui->documentList),
                       static_cast<QWidget *>(m_ui->libraryList)})
        w->setFont(listFont);
    for (QWidget *w : {m_ui->label_4, m_ui->label_5, m_ui->label_6, m_ui->label_7})
        w->setFont(captionFont);
    m_ui->libLabel->setFont(headingFont);
    m_ui->docLabel->setFont(headingFont);
}

void PxWelcomePage::addStartButton(int id, const QString &iconPath, const QString &caption1,
                                   const QString &caption2)
{
    // Created without a parent; adding it to the layout gives it to the page's widgets, which then
    // delete it.
    auto *button = new PxStartButton(id, iconPath, caption1, caption2);
    m_ui->buttonsLayout->addWidget(button);
    connect(button, SIGNAL(onButtons1Clicked(int)), this, SLOT(startButtonClicked(int)));
}

void PxWelcomePage::addLanguageStyleExit()
{
    // The order of the calls is the order of the tiles: language, style, exit. Ids 1 to 4 belong
    // to tiles, while 5 and 6 are sent by the document and library buttons, so a new tile needs
    // another number.
    addStartButton(3, QStringLiteral("./skins/icons/langs_big.png"), tr("Choose"), tr("language"));
    addStartButton(2, QStringLiteral("./skins/icons/style_big.png"), tr("Choose"), tr("style"));
    addStartButton(4, QStringLiteral("./skins/start_exit.png"), tr("Exit"), QString());
}

void PxWelcomePage::addingProductControls(const QString &productName)
{
    // The name must match exactly, including case; any other name adds no tile. Tile 1 differs by
    // edition in picture and caption, yet sends the same id, so the receiver has to know which
    // edition is running.
    if (productName == QLatin1String("PlurexProEditor")) {
        addStartButton(1, QStringLiteral("./skins/start_curse_new.png"), tr("New"), tr("curse"));
        addLanguageStyleExit();
    } else if (productName == QLatin1String("PlurexProTutor")
               || productName == QLatin1String("PlurexProReader")) {
        addLanguageStyleExit();
    } else if (productName == QLatin1String("PlurexProQuizsmith")) {
        addStartButton(1, QStringLiteral("./skins/start_test.png"), tr("New"), tr("test"));
        addLanguageStyleExit();
    } else if (productName == QLatin1String("PlurexProTestPlayer")) {
        addStartButton(1, QStringLiteral("./skins/start_test.png"), tr("Open"), tr("test"));
        addLanguageStyleExit();
    }
}

void PxWelcomePage::appendRow(QTreeWidget *tree, const QString &caption, const QString &date,
                              const QString &link)
{
    auto *row = new QTreeWidgetItem(0);
    row->setText(0, caption);
    // A path may be longer than any list is wide: its row's tool tip holds the whole.
    row->setToolTip(0, PxPlainText::asWritten(caption));
    row->setText(1, date);
    // Stored as display text because rowClicked reads it back with text().
    row->setData(linkColumn, Qt::DisplayRole, link);
    tree->addTopLevelItem(row);
}

void PxWelcomePage::createDocTreeElement(const QStringList &fields)
{
    if (fields.size() < localFields)
        return;
    // Whatever does not start with the server mark is taken as a local record, with the path in
    // field 1 and the date in field 2. Further fields are ignored, whereas a server record must
    // have exactly eight.
    if (fields.at(0) != serverMark) {
        appendRow(m_ui->documentList, fields.at(1),
                  checkedDate(fields.at(2), QStringLiteral("dd.MM.yyyy")),
                  localLinkPrefix + fields.at(1));
        return;
    }
    if (fields.size() != serverFields)
        return;
    // Fields 1 to 6 go into the link and field 7 is the date. A record "#$#", a, b, c, d, e, f,
    // date is shown as Srv:\\b\a and gets the link 8_a$#$b$#$c$#$d$#$e$#$f.
    const QString link = fields.mid(1, 6).join(linkSeparator);
    appendRow(m_ui->documentList,
              QStringLiteral("Srv:\\\\") + fields.at(2) + QLatin1Char('\\') + fields.at(1),
              checkedDate(fields.at(7), QStringLiteral("dd.MM.yyyy")), serverLinkPrefix + link);
}

void PxWelcomePage::createLibTreeElement(const QStringList &fields)
{
    // A library record needs all seven fields; a shorter one is skipped rather
    // than read past its end.
    if (fields.size() < libraryFields || fields.at(0) != libraryMark)
        return;
    // Fields 1 to 5 form the link and field 6 is the date, here with a two-digit year, unlike the
    // document list. Fields past the seventh are ignored.
    const QString link = fields.mid(1, 5).join(linkSeparator);
    appendRow(m_ui->libraryList, fields.at(1), checkedDate(fields.at(6), QStringLiteral("dd.MM.yy")),
              libraryLinkPrefix + link);
}

void PxWelcomePage::clearTrees()
{
    // If a row is current, clearing reports a change to no row, which rowClicked ignores.
    m_ui->documentList->clear();
    m_ui->libraryList->clear();
}

void PxWelcomePage::startButtonClicked(int id)
{
    emit startButtonActivated(id);
}

void PxWelcomePage::docBtnClicked()
{
    emit startButtonActivated(5);
}

void PxWelcomePage::libBtnClicked()
{
    emit startButtonActivated(6);
}

void PxWelcomePage::onDocTreeClick(QTreeWidgetItem *cur, QTreeWidgetItem *)
{
    rowClicked(m_ui->documentList, cur);
}

void PxWelcomePage::onLibTreeClick(QTreeWidgetItem *cur, QTreeWidgetItem *)
{
    rowClicked(m_ui->libraryList, cur);
}

// A click makes its row the current one, which is what tells of it. The list keeps
// no current row afterwards, so that the next click on the same row (the test left
// and opened again, a file put back in its place) is a change again and opens it.
void PxWelcomePage::rowClicked(QTreeWidget *tree, QTreeWidgetItem *row)
{
    // Emptying the list leaves no current row: that is no click.
    if (!row)
        return;
    // Let go once the click is handled: the list is still telling of this change.
    QTimer::singleShot(0, tree, [tree] { tree->setCurrentItem(nullptr); });
    // The queued reset raises the same change signal with a null row and ends at the check above.
    // The tree is the timer's context object, so the reset is dropped if the list is destroyed
    // first. The link text is taken from the row before the signal goes out, and the row is not
    // used afterwards.
    emit linkClicked(0, row->text(linkColumn));
}

void PxWelcomePage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    const int headerHeight = m_ui->welcomeHeader->height();
    const int bodyHeight = m_ui->welcomeBody->height();
    // The three skins are stacked: with a header 100 high and a body 400 high, the body starts at
    // y = 100 and the footer at y = 500. The "./skins" paths depend on the program's working
    // directory.
    renderSkin(&painter, QStringLiteral("./skins/header_scratch.svg"),
               QRect(0, 0, m_ui->welcomeHeader->width(), headerHeight));
    renderSkin(&painter, QStringLiteral("./skins/body.svg"),
               QRect(0, headerHeight, m_ui->welcomeBody->width(), bodyHeight));
    renderSkin(&painter, QStringLiteral("./skins/footer_scratch.svg"),
               QRect(0, headerHeight + bodyHeight, m_ui->welcomeFooter->width(),
                     m_ui->welcomeFooter->height()));
    const QPixmap logo(QStringLiteral("./skins/welcome_logo.png"));
    if (!logo.isNull()) {
        // Only the top left 80 by 80 pixels of the picture are used, scaled to the logo widget's
        // size.
        painter.drawPixmap(QRect(m_ui->logoBlock->x(), m_ui->logo->y(), m_ui->logo->width(),
                                 m_ui->logo->height()),
                           logo, QRect(0, 0, 80, 80));
    }
    painter.restore();
}

void PxWelcomePage::renderSkin(QPainter *painter, const QString &fileName, const QRect &target)
{
    // Read on every paint, so a new skin shows at once; a missing file paints nothing.
    if (!QFile::exists(fileName) || !PxDrawing::load(m_renderer, fileName, PxDrawing::InterfaceBytes))
        return;
    // One renderer serves all three skins, so each must be drawn before the next load replaces it.
    m_renderer->render(painter, QRectF(target));
}

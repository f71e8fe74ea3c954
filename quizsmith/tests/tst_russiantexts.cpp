// Every dialog of the suite shown in Russian, then in English again, in every
// colour theme laid over the base sheet as the programs lay it: each text is in
// the chosen language, fits the widget that shows it and stands out from what
// it is drawn on, and every picture shows.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <memory>

#include "pxaboutdlg.h"
#include "pxacceptdlg.h"
#include "pxaddformuladlg.h"
#include "pxaddtabledlg.h"
#include "pxchoosestyledlg.h"
#include "pxclientsmanager.h"
#include "pxconvertersettings.h"
#include "pxfontcolordlg.h"
#include "pxfontsettingsdlg.h"
#include "pxitemeffectsdlg.h"
#include "pxlangsdlg.h"
#include "pxopensavefiledlg.h"
#include "pxpagepropertiesdlg.h"
#include "pxprogressdlg.h"
#include "pxquestiondlg.h"
#include "pxquestiontypedlg.h"
#include "pxscenarioactiondlg.h"
#include "pxscenarioslidedlg.h"
#include "pxscenariotestdlg.h"
#include "pxselectdocumensdlg.h"
#include "pxselectdocumentnamedlg.h"
#include "pxselectpagesizedlg.h"
#include "pxselecturldlg.h"
#include "pxservermanager.h"
#include "pxstartbutton.h"
#include "pxstylemanager.h"
#include "pxabstractquestion.h"
#include "pxtestitem.h"
#include "pxtestplayerdlg.h"
#include "pxtestplayerdlg3000.h"
#include "pxtestplayerwidget3000.h"
#include "pxtestsettings.h"
#include "pxtestsettingsdlg.h"
#include "pxwelcomepage.h"
#include "pxmodaldriver.h"
#include "pxplurexmainform.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxtestlanguages.h"
#include "pxtestworkdir.h"
#include "pxutils.h"
#include "pxwidgetchecks.h"
#include "quizsmithtesthelpers.h"

namespace {

using Factory = std::function<QWidget *()>;

// Looks a text up in the context of the class that owns it, so a factory shows the same
// translation the programs show. The lookup uses the translations installed at the moment of the
// call, which is why dialogs() chooses the language before it runs a factory.
QString tr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// Dialogs whose messages come from their callers get the longest ones the
// programs give them.
QWidget *acceptDialog()
{
    auto *dlg = new PxAcceptDlg;
    dlg->setCaption(tr("PxPlurexMainForm", "Application close"));
    // The English text is the lookup key and has to match the translation entry character for
    // character, line breaks included. A key that is not found comes back unchanged, and the
    // Russian rows then report it as foreign.
    dlg->setText(tr("PxPlurexMainForm", "The chosen file is a project.\nIts slides can be added after the current slide.\nContinue?"));
    dlg->hideButton(false);
    return dlg;
}

QWidget *questionDialog()
{
    auto *dlg = new PxQuestionDlg;
    dlg->setMessage(tr("PxPlurexMainForm", "Keep the old size of the picture?\nIf you press No, the picture is loaded in its original size."));
    return dlg;
}

QWidget *progressDialog()
{
    // The dialog gets the flag's address and outlives this call, so the flag is static: an
    // ordinary local would be gone once the function returned.
    static bool cancelled = false;
    auto *dlg = new PxProgressDlg(&cancelled);
    dlg->setCaption(QStringLiteral("PlurexProQuizsmith ") + tr("QApplication", "Starting..."));
    dlg->setMessage(tr("PxPlurexMainForm", "Loading document from server. Please wait."));
    return dlg;
}

// The properties of an item on a 1366 x 768 page, as the lesson editor fills them.
QWidget *itemEffectsDialog()
{
    auto *dlg = new PxItemEffectsDlg;
    dlg->setWidthVal(1024);
    dlg->setHeightVal(768);
    dlg->setPosXVal(1300);
    dlg->setPosYVal(-300);
    dlg->setRotationVal(-180);
    return dlg;
}

// In a folder, as the programs open it: the path line shows it.
QWidget *openSaveDialog()
{
    auto *dlg = new PxOpenSaveFileDlg;
    dlg->setCurDir(QDir::currentPath());
    return dlg;
}

QWidget *langsDialog()
{
    auto *dlg = new PxLangsDlg;
    // Both names stand in their own language whatever the interface speaks, so foreignTexts()
    // exempts them: "English" through its kept list, "Русский" through a condition of its own. A
    // further name in the other script would need the same.
    dlg->setLanguageNames({QStringLiteral("English"), QStringLiteral("Русский")});
    return dlg;
}

QWidget *serverManager()
{
    auto *dlg = new PxServerManager;
    auto *clients = new PxClientsManager(QDir::current().filePath(QStringLiteral("usr_servers")));
    // The dialog becomes the owner of the manager, so the unique_ptr in dialogs(), which deletes
    // the window, frees both.
    clients->setParent(dlg);
    dlg->setClientsManager(clients);
    return dlg;
}

QWidget *testSettingsDialog()
{
    auto *test = new PxTestItem;
    auto *dlg = new PxTestSettingsDlg(nullptr, test);
    // The constructor needs the test before the dialog exists, so ownership is handed over
    // afterwards. Children are deleted after the dialog's own destructor has run, so the test is
    // still alive during it.
    test->setParent(dlg);
    return dlg;
}

// ---- Readability: how a text stands out, whether a picture shows ----------

// The colour most pixels of the area share: the ground a text is drawn on.
QRgb ground(const QImage &shot, const QRect &area)
{
    // The mask clears the low three bits of each colour channel, so 0xF1 and 0xF7 both count as
    // 0xF0. The result is such a rounded colour too: a white ground comes back as 0xF8F8F8. The
    // area must lie inside the image, which the caller ensures by cutting it to the picture's
    // rectangle.
    QHash<QRgb, int> counts;
    // bottom() and right() of a QRect are its last row and column, not one past them, hence <=
    // here and in the other pixel loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y) & 0xfff8f8f8u]; // near shades of a gradient count as one
    }
    QRgb best = 0;
    // Starting at -1 lets the first colour win whatever its count. An empty area has no colours
    // and gives 0; between equally frequent colours the order of the hash decides.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    }
    return best;
}

// The strongest contrast a pixel of the area has against the area's ground: the
// text's own colour where its strokes are drawn solid.
double textContrast(const QImage &shot, const QRect &area)
{
    // The ground is found first, then each pixel is held against it. Smoothed stroke edges blend
    // with the ground and score lower, so the maximum picks the solid part of a stroke. A border
    // or icon inside the area would count as text too, which is why the area helpers trim them
    // off.
    const QRgb base = ground(shot, area);
    // 1.0 is the contrast of a colour with itself, the lowest ratio there is.
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            best = qMax(best, pxContrast(shot.pixel(x, y), base));
    }
    return best;
}

// One drawn text to be measured. A widget may give several spots, as a tab bar does for its tabs.
// The pointer is borrowed and holds only while the window lives.
struct TextSpot {
    QWidget *widget;
    QString text;
    QRect area; // where the text is drawn, in the widget's coordinates
};

// Places a width by height rectangle on the middle of the box, moved right by dx. For a box of 100
// x 20 at 0,0 the centre is 49,9, so a 40 x 10 text starts at 29,4. The result may reach beyond a
// small box, so the caller cuts it to size.
QRect centred(const QRect &box, int width, int height, int dx = 0)
{
    return QRect(box.center().x() - width / 2 + dx, box.center().y() - height / 2, width, height);
}

// The area of a label's text: the whole contents for wrapped or rich text.
QRect labelTextArea(QLabel *label, const QString &text)
{
    QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                               -label->margin());
    // The raw text is tested here, not the plain one passed in, because the tags that mark rich
    // text are already gone from that. Where such text breaks into lines depends on its layout, so
    // no tighter area is worked out.
    if (label->wordWrap() || Qt::mightBeRichText(label->text()))
        return box;
    const QFontMetrics metrics = label->fontMetrics();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Unwrapped text breaks only at its own line feeds: the block is as wide as its longest line
    // and as high as the font's height times the number of lines.
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    const QSize size(width, metrics.height() * lines.size());
    // Alignment is resolved with the layout direction, so a left-aligned label in a right-to-left
    // layout is measured on the right. Cutting to the box drops what a label too small for its
    // text cannot show.
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, box) & box;
}

// Estimates where the style draws the text, by the kind of button. The estimate keeps borders,
// icons and check marks out, since any of them could have strong contrast while the text itself is
// faint.
QRect buttonTextArea(QAbstractButton *button, const QString &text)
{
    const QFontMetrics metrics = button->fontMetrics();
    // The button's width less 3 pixels on each side is the most the text can take, matching the
    // box below.
    const int width = qMin(metrics.horizontalAdvance(text), button->width() - 6);
    const QRect box = button->rect().adjusted(3, 3, -3, -3);
    // The icon's width with a 4 pixel gap, or 0 without an icon. For a push button half of it is
    // the shift of the text: a 16 pixel icon gives 20, so the text sits 10 pixels right of the
    // centre.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
        // The text starts after the indicator and the style's spacing; both widths come from the
        // style, as they differ between styles.
        const int indicator = button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
            + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        return QRect(indicator + icon, 0, width, button->height()) & button->rect();
    }
    // Text under the icon takes a strip one font height tall at the bottom, text beside it the
    // rest of the width. Other tool button styles fall through to the centred case below.
    if (auto *tool = qobject_cast<QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            return QRect(box.left(), box.bottom() - metrics.height(), box.width(), metrics.height());
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            return QRect(box.left() + icon, box.top(), box.width() - icon, box.height());
    }
    // A push button centres its icon and text together.
    return centred(box, width, qMin(metrics.height(), box.height()), icon / 2) & box;
}

// Lists the texts a user can see and use now, each with its estimated area. Only descendants are
// searched, not the window itself. Hidden and disabled widgets are left out here, while
// foreignTexts() reads hidden ones as well.
QList<TextSpot> textSpots(QWidget *window)
{
    QList<TextSpot> spots;
    // isVisibleTo() tells whether the widget and its parents up to the window are shown; the
    // visible region is empty too when a widget is scrolled out or clipped away, and then there
    // are no pixels to measure.
    auto shown = [window](QWidget *widget) {
        return widget->isVisibleTo(window) && widget->isEnabled() && !widget->visibleRegion().isEmpty();
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const QString text = pxPlainText(label->text());
        if (shown(label) && !text.trimmed().isEmpty())
            spots << TextSpot{label, text, labelTextArea(label, text)};
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const QString text = pxPlainText(button->text());
        // An icon-only tool button keeps a text without drawing it, so measuring it would judge
        // the icon instead.
        auto *tool = qobject_cast<QToolButton *>(button);
        if (!shown(button) || text.trimmed().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            continue;
        spots << TextSpot{button, text, buttonTextArea(button, text)};
    }
    // The title is taken to stand in the top left corner: its own width and 16 pixels more for the
    // indent, one font height and 2 pixels down.
    for (QGroupBox *box : window->findChildren<QGroupBox *>()) {
        if (shown(box) && !box->title().isEmpty())
            spots << TextSpot{box, box->title(),
                              QRect(0, 0, box->fontMetrics().horizontalAdvance(box->title()) + 16,
                                    box->fontMetrics().height() + 2) & box->rect()};
    }
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        // The visibility test sits in the loop's condition, so a hidden bar gives no spots. A
        // disabled tab is skipped like other disabled controls, and each remaining tab's rectangle
        // is trimmed so its border does not count as text.
        for (int i = 0; shown(bar) && i < bar->count(); ++i) {
            if (bar->isTabEnabled(i))
                spots << TextSpot{bar, bar->tabText(i), bar->tabRect(i).adjusted(4, 3, -4, -3)};
        }
    }
    // This also finds the line edits inside editable combo boxes and spin boxes, which show those
    // widgets' text.
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (shown(edit) && !edit->text().isEmpty())
            spots << TextSpot{edit, edit->text(), edit->rect().adjusted(3, 3, -3, -3)};
    }
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        // An editable combo box is left out because its inner line edit was already taken by the
        // loop above.
        if (shown(combo) && !combo->isEditable() && !combo->currentText().isEmpty()) {
            // The scroll bar's width stands in for the width of the arrow, which would otherwise
            // be measured along with the text.
            const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
            spots << TextSpot{combo, combo->currentText(), combo->rect().adjusted(3, 3, -3 - arrow, -3)};
        }
    }
    return spots;
}

// Texts drawn in a colour too close to their ground. 3:1 is the least contrast
// for large text and interface parts; a disabled control's text may be fainter.
QStringList unreadableTexts(QWidget *window, const QImage &shot)
{
    const double least = 3.0;
    QStringList problems;
    for (const TextSpot &spot : textSpots(window)) {
        // The spot is moved into window coordinates, then cut to the part of the widget that shows
        // and to the picture. A label scrolled half out of view is judged by the half that is
        // seen, not by whatever is drawn where the rest would be.
        const QRect area = QRect(spot.widget->mapTo(window, spot.area.topLeft()), spot.area.size())
            & spot.widget->visibleRegion().boundingRect().translated(spot.widget->mapTo(window, QPoint(0, 0)))
            & shot.rect();
        // A sliver one pixel wide or high holds too little of the text to tell strokes from
        // ground.
        if (area.width() < 2 || area.height() < 2)
            continue;
        const double ratio = textContrast(shot, area);
        // A ratio of exactly 3.0 passes; 2.41 is reported as "contrast 2.41", with the widget's
        // object name and text so that it can be found.
        if (ratio < least)
            problems << QStringLiteral("%1 \"%2\": contrast %3 against its ground")
                            .arg(spot.widget->objectName(), spot.text).arg(ratio, 0, 'f', 2);
    }
    return problems;
}

// What the widget paints itself, without its children: its children are put
// away for the picture, then shown again.
QImage ownPainting(QWidget *widget)
{
    // Remembers just the children hidden here, so those that were hidden before stay hidden
    // afterwards. Child windows are left alone, since they are not drawn inside this widget.
    QList<QWidget *> hidden;
    for (QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow()) {
            child->hide();
            hidden << child;
        }
    }
    // The alpha channel is kept because shownShare() needs to know which pixels the widget painted
    // solid.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (QWidget *child : qAsConst(hidden))
        child->show();
    return image;
}

// The share of the widget's own opaque pixels in the area that the window shows
// as the widget painted them: whatever covers a picture shows here.
double shownShare(QWidget *widget, const QRect &area, QWidget *window, const QImage &shot)
{
    // Compares the widget painted alone with the same place in the window's picture. The area is
    // in the widget's coordinates and has to lie within it, as the pixels of the widget's own
    // picture are read without a bounds check; only the window side is checked.
    const QImage own = ownPainting(widget);
    const QPoint offset = widget->mapTo(window, QPoint(0, 0));
    int opaque = 0;
    int same = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb mine = own.pixel(x, y);
            const QPoint at = QPoint(x, y) + offset;
            // A pixel that is partly transparent mixes with what lies behind it, so its colour in
            // the window proves nothing; a pixel outside the window's picture cannot be compared.
            if (qAlpha(mine) < 255 || !shot.rect().contains(at))
                continue;
            ++opaque;
            const QRgb seen = shot.pixel(at);
            // The differences of the three channels are added up. (200,100,50) seen as
            // (210,110,60) differs by 30 and counts as the same; 20 in each channel makes 60 and
            // counts as covered.
            if (qAbs(qRed(mine) - qRed(seen)) + qAbs(qGreen(mine) - qGreen(seen)) + qAbs(qBlue(mine) - qBlue(seen)) < 48)
                ++same;
        }
    }
    // With no solid pixel to compare there is nothing that could be covered, so the picture passes
    // and the division by zero is avoided.
    return opaque == 0 ? 1.0 : double(same) / opaque;
}

// Pictures the window paints that something else hides: the welcome page's
// logo, the start tiles' faces and icons, the labels that show a picture.
QStringList hiddenPictures(QWidget *window, const QImage &shot)
{
    // The rectangles, in each widget's own coordinates, are collected in full before any is
    // measured, because measuring hides and shows children for a moment and visibility is asked
    // for here.
    QList<QPair<QWidget *, QRect>> pictures;
    QList<PxWelcomePage *> pages = window->findChildren<PxWelcomePage *>();
    // findChildren() does not return the window itself, and in the welcome_page rows the page is
    // the window.
    if (auto *page = qobject_cast<PxWelcomePage *>(window))
        pages << page;
    for (PxWelcomePage *page : qAsConst(pages)) {
        // The page paints its logo itself, under its children, where they place it.
        auto *logo = page->findChild<QWidget *>(QStringLiteral("logo"));
        auto *block = page->findChild<QWidget *>(QStringLiteral("logoBlock"));
        // The left edge comes from logoBlock, the top and the size from logo. A page lacking
        // either child adds nothing to the list.
        if (logo && block && (page == window || page->isVisibleTo(window)))
            pictures << qMakePair(static_cast<QWidget *>(page),
                                  QRect(block->x(), logo->y(), logo->width(), logo->height()));
    }
    for (PxStartButton *tile : window->findChildren<PxStartButton *>()) {
        // The tile's icon, drawn 5 pixels from its top at 40 pixels scaled.
        const int icon = int(tile->calculateResolutionCoefficient() * 40);
        // At a coefficient of 1.5 the icon is 60 pixels high, so the strip runs from 5 pixels
        // below the tile's top for 60 pixels, leaving 4 pixels at either side for the border.
        if (tile->isVisibleTo(window))
            pictures << qMakePair(static_cast<QWidget *>(tile), QRect(4, 5, tile->width() - 8, icon));
    }
    // The whole contents area is compared, but around a picture smaller than its label the pixels
    // left transparent do not count.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisibleTo(window) && label->pixmap() && !label->pixmap()->isNull())
            pictures << qMakePair(static_cast<QWidget *>(label), label->contentsRect());
    }
    QStringList problems;
    for (const auto &picture : qAsConst(pictures)) {
        const double share = shownShare(picture.first, picture.second, window, shot);
        // A tenth may differ before a picture is reported: 850 matching pixels of 1000 give 0.85
        // and "only 85% of its picture shows".
        if (share < 0.9)
            problems << QStringLiteral("%1 %2: only %3% of its picture shows")
                            .arg(QString::fromLatin1(picture.first->metaObject()->className()),
                                 picture.first->objectName())
                            .arg(qRound(share * 100));
    }
    return problems;
}

// Texts in the language not chosen: Latin words in Russian, Cyrillic in English.
QStringList foreignTexts(QWidget *window, bool russian)
{
    // Names and codes that stay as they are in a Russian interface.
    static const QStringList kept = {QStringLiteral("PlurexPro"), QStringLiteral("Plurex"), QStringLiteral("Pro"),
                                     QStringLiteral("English"),
                                     QStringLiteral("MathML"), QStringLiteral("LaTeX"), QStringLiteral("DPI"),
                                     QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("Statement"),
                                     QStringLiteral("Executive"), QStringLiteral("txt"), QStringLiteral("docx"),
                                     QStringLiteral("pptx"), QStringLiteral("rtf"), QStringLiteral("RTF"),
                                     QStringLiteral("Office"), QStringLiteral("localhost"),
                                     // a new classroom server's preset name
                                     QStringLiteral("Server"),
                                     QStringLiteral("PlurexProQuizsmith"), QStringLiteral("http"),
                                     QStringLiteral("visitator"), QStringLiteral("pxf"), QStringLiteral("Flash")};
    // Three letters or more, so short marks such as "OK" or "px" pass without being listed. The
    // match takes the whole run of letters, which is why "PlurexProQuizsmith" needs its own entry
    // beside "PlurexPro".
    const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{3,}"));
    const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    QStringList texts;
    // No visibility test here: texts on hidden pages are read too, and tool tips with them, as a
    // user may reach them later.
    for (QLabel *label : window->findChildren<QLabel *>())
        texts << pxPlainText(label->text());
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts << pxPlainText(button->text()) << button->toolTip();
    // Texts the dialogs preset for the teacher to keep; paths and addresses are the system's own.
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        const QString text = edit->text();
        // A line edit inside a combo box is skipped because the items of the combo box are read
        // below. A slash or a colon marks a path or an address.
        if (!qobject_cast<QComboBox *>(edit->parentWidget()) && !text.contains(QLatin1Char('/'))
            && !text.contains(QLatin1Char(':')))
            texts << text;
    }
    // Each entry is read, not only the current one, so a list nobody has opened is checked as
    // well.
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        // Font names are the system's own.
        for (int i = 0; !qobject_cast<QFontComboBox *>(combo) && i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    QStringList foreign;
    for (const QString &text : qAsConst(texts)) {
        if (russian) {
            // One word outside the kept list is enough to report the whole text, once. The
            // comparison is exact and case-sensitive: "Office" passes, "office" does not.
            auto words = latinWord.globalMatch(text);
            while (words.hasNext()) {
                const QString word = words.next().captured();
                if (!kept.contains(word)) {
                    foreign << text;
                    break;
                }
            }
        } else if (text.contains(cyrillic) && text != QStringLiteral("Русский") && text.size() > 1) {
            // Reached only for an English interface. The name of the Russian language may stand,
            // and so may a text that is a single character.
            foreign << text;
        }
    }
    return foreign;
}

} // namespace

// Lets the test table store a Factory and QFETCH read it back. It has to stand outside the unnamed
// namespace, since it specialises a Qt template, and before the first use of the type in a column.
Q_DECLARE_METATYPE(Factory)

class TestRussianTexts : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots: initTestCase() once at the start, cleanup() after each row,
    // and a slot ending in _data before the test of the same name to fill its table. The helpers
    // below are plain methods, so they are not run as tests.
    void initTestCase();
    void cleanup();
    void dialogs_data();
    void dialogs();
    void testEditor_data();
    void testEditor();
    void lessonEditor_data();
    void lessonEditor();
    void resultNotSent();
    void themedPrograms_data();
    void themedPrograms();
    void correctedTexts_data();
    void correctedTexts();
    void correctedTextsInTheTestEditor_data();
    void correctedTextsInTheTestEditor();

private:
    void useLanguage(const QString &code);
    // Returns the problems instead of failing at once, so a test can look at several windows and
    // report everything together.
    QStringList failuresOf(QWidget *shown, bool russian, const QString &name) const;
    bool newTestWithQuestion(PxQuizsmith3000MainWnd &window, int kind, const QString &name);
    // Holds the language of the current row: set by useLanguage(), cleared by cleanup().
    PxTestLanguages m_languages;
    // Made once in initTestCase() and kept for all tests; the lesson editor's data folder lies in
    // it.
    std::unique_ptr<PxTestWorkDir> m_work;
};

void TestRussianTexts::initTestCase()
{
    // The skins, so the dialogs look as they do in the programs.
    m_work = std::make_unique<PxTestWorkDir>();
    // When initTestCase() fails, Qt Test skips the remaining test functions, so none of them runs
    // without the work folder.
    QVERIFY(m_work->isValid());
}

// The checks every inspected window goes through. The language check runs on any screen; clipping,
// contrast and covered pictures are checked only where the screen is large enough. The window must
// already be shown, as the checks read its layout and its pixels.
QStringList TestRussianTexts::failuresOf(QWidget *shown, bool russian, const QString &name) const
{
    // The dialogs scale with the screen; their texts are made to fit, and to
    // stand clear of one another, on the 1366 x 768 screen the suite is made
    // for and on larger ones.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Both sides must reach the size: 1280 x 1024 is high enough but too narrow, so only the
    // language is checked there.
    const bool checkFit = screen.width() >= 1366 && screen.height() >= 768;
    QuizsmithTest::shoot(shown, name);
    QStringList failures;
    if (checkFit)
        failures << pxClippedTexts(shown);
    for (const QString &text : foreignTexts(shown, russian))
        failures << QStringLiteral("not in the chosen language: \"%1\"").arg(text);
    // Below that size the windows shrink past their contents, which then overlap.
    if (checkFit) {
        // Lets pending layout and paint events finish, so the picture shows the window in its
        // settled state.
        QCoreApplication::processEvents();
        // One picture serves both checks. It has to be taken before hiddenPictures() runs, because
        // that hides children while it measures.
        const QImage shot = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        failures << unreadableTexts(shown, shot) << hiddenPictures(shown, shot);
    }
    return failures;
}

// Call it before any window is built: the tests create their windows afterwards, so the texts are
// looked up in the language of the row.
void TestRussianTexts::useLanguage(const QString &code)
{
    QVERIFY2(m_languages.use(code), qPrintable(m_languages.failure()));
}

void TestRussianTexts::cleanup()
{
    // Runs after a failed row too, so the next one does not start with the translations of the
    // last.
    m_languages.clear();
}

// Builds one row for each language, theme and window, with two more per theme for dialogs that are
// reached through a button. The column names must match the variables that dialogs() fetches.
void TestRussianTexts::dialogs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    // The table holds the recipe, not the window. All rows are filled in before the first runs, so
    // a window built here would miss the row's language and all of them would exist at once.
    QTest::addColumn<Factory>("make");
    // A dialog that only its owner opens: the owner's button and the dialog's class.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("openedClass");
    // Each lambda returns a pointer to its own dialog class, which std::function turns into a
    // QWidget pointer. The names become part of the row tags.
    const QList<QPair<const char *, Factory>> windows = {
        {"about", [] { return new PxAboutDlg; }},
        {"accept", acceptDialog},
        {"add_formula", [] { return new PxAddFormulaDlg; }},
        {"add_table", [] { return new PxAddTableDlg; }},
        {"choose_style", [] { return new PxChooseStyleDlg; }},
        {"converter_settings", [] { return new PxConverterSettings; }},
        {"font_color", [] { return new PxFontColorDlg; }},
        {"font_settings", [] { return new PxFontSettingsDlg; }},
        {"item_effects", itemEffectsDialog},
        {"langs", langsDialog},
        {"open_save_file", openSaveDialog},
        {"page_properties", [] { return new PxPagePropertiesDlg; }},
        {"progress", progressDialog},
        {"question", questionDialog},
        {"question_type", [] { return new PxQuestionTypeDlg; }},
        {"scenario_action", [] { return new PxScenarioActionDlg; }},
        {"scenario_slide", [] { return new PxScenarioSlideDlg(nullptr, nullptr); }},
        {"scenario_test", [] { return new PxScenarioTestDlg(nullptr, QString()); }},
        {"select_documents", [] { return new PxSelectDocumensDlg; }},
        {"select_document_name", [] { return new PxSelectDocumentNameDlg; }},
        {"select_page_size", [] { return new PxSelectPageSizeDlg; }},
        {"select_url", [] { return new PxSelectUrlDlg; }},
        {"server_manager", [] { return new PxServerManager; }},
        {"test_player", [] { return new PxTestPlayerDlg; }},
        {"test_player_3000", [] { return new PxTestPlayerDlg3000; }},
        {"test_settings", testSettingsDialog},
        {"welcome_page", [] { return new PxWelcomePage; }},
    };
    for (const char *language : {"ru", "en"}) {
        const QString code = QString::fromLatin1(language);
        for (const QString &theme : PxTestLanguages::themes()) {
            // Tags read language, theme, window, as in "ru_", then the theme's name, then
            // "_about". They must stay unique, since dialogs() also passes the tag on as the name
            // of the picture.
            const QString prefix = code + QLatin1Char('_') + theme + QLatin1Char('_');
            for (const auto &window : windows)
                QTest::newRow(qPrintable(prefix + QLatin1String(window.first)))
                    << code << theme << window.second << QString() << QString();
            // Here the factory makes the owner; the last two columns name the button to press and
            // the class of the dialog it opens. Empty ones, as in the rows above, mean the window
            // itself is inspected.
            QTest::newRow(qPrintable(prefix + QStringLiteral("new_folder")))
                << code << theme << Factory([] { return new PxOpenSaveFileDlg; }) << QStringLiteral("folderBtn")
                << QStringLiteral("PxInputDlg");
            QTest::newRow(qPrintable(prefix + QStringLiteral("server_settings")))
                << code << theme << Factory(serverManager) << QStringLiteral("PB_Add")
                << QStringLiteral("PxServerSettingsDlg");
        }
    }
}

void TestRussianTexts::dialogs()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(Factory, make);
    QFETCH(QString, opener);
    QFETCH(QString, openedClass);
    useLanguage(language);
    // The window that opens a dialog gives it its own sheet: the base and the theme.
    PxStyleManager styles;
    styles.appendStyle(theme + QStringLiteral(".qss"));
    // The window is built only now, after the language is set. The unique_ptr deletes it even when
    // a QVERIFY returns early.
    std::unique_ptr<QWidget> window(make());
    // The sheet is in place before the first show, so sizes and colours are those of the theme
    // from the start.
    window->setStyleSheet(styles.style());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const bool russian = language == QLatin1String("ru");
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QStringList failures;
    // Collects into one list for both branches, so the window and the opened dialog go through the
    // same checks.
    auto inspect = [this, &failures, russian, &name](QWidget *shown) { failures << failuresOf(shown, russian, name); };
    if (opener.isEmpty()) {
        inspect(window.get());
    } else {
        PxModalDriver driver;
        // The handler is set before the click, because the click may not return until the dialog
        // is closed. Closing it in the handler is what lets the test go on.
        driver.onDialog(openedClass, [&inspect](QWidget *dialog) {
            inspect(dialog);
            dialog->close();
        });
        QAbstractButton *button = PxModalDriver::findButton(window.get(), opener);
        QVERIFY(button);
        button->click();
        // Waits for a while instead of testing once, in case the dialog is handled only after the
        // click has returned.
        QTRY_VERIFY(driver.handled());
    }
    // The problems of the row appear together, one on a line.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// Two languages and six kinds make twelve rows, tagged like "ru_editor_kind_3". The kinds are the
// numbers newTestWithQuestion() hands to the type chooser; 4 is not among them.
void TestRussianTexts::testEditor_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("kind");
    for (const char *language : {"ru", "en"}) {
        // The kinds of question the program offers, each with its answer editor.
        for (int kind : {0, 1, 2, 3, 5, 6})
            QTest::newRow(qPrintable(QStringLiteral("%1_editor_kind_%2").arg(QLatin1String(language)).arg(kind)))
                << QString::fromLatin1(language) << kind;
    }
}

void TestRussianTexts::testEditor()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    useLanguage(language);
    PxQuizsmith3000MainWnd window(QStringLiteral("PlurexProQuizsmith"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const bool russian = language == QLatin1String("ru");
    // The welcome page is inspected before a test is created, as the editor takes its place
    // afterwards.
    QStringList failures = failuresOf(&window, russian, language + QStringLiteral("_welcome"));

    // The name shows in the window, so it has to be in the language of the row: "Fractions" in a
    // Russian window would be reported as foreign.
    const QString testName = russian ? QStringLiteral("Дроби") : QStringLiteral("Fractions");
    QVERIFY(newTestWithQuestion(window, kind, testName));
    failures << failuresOf(&window, russian, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestRussianTexts::lessonEditor_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ru_lesson_editor") << QStringLiteral("ru");
    QTest::newRow("en_lesson_editor") << QStringLiteral("en");
}

// The lesson editor's window as its host builds it: menus and toolbars from
// the toolbar files, the project tree beside the page.
void TestRussianTexts::lessonEditor()
{
    QFETCH(QString, language);
    useLanguage(language);
    // The data folder is inside the work folder, apart from any real one on the machine.
    PxPlurexMainForm window(nullptr, m_work->filePath(QStringLiteral("data")));
    const QDir toolbars(PxTestWorkDir::resourcesDir() + QStringLiteral("/toolbars"));
    // Sorted by name, so the toolbars are created in the same order on each run.
    for (const QString &name : toolbars.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        window.createToolBar(toolbars.filePath(name));
    window.setClassicInterface(true);
    // The size the suite is made for, the same one failuresOf() takes as the least screen for its
    // fit checks.
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const bool russian = language == QLatin1String("ru");
    QStringList failures = failuresOf(&window, russian, QString::fromLatin1(QTest::currentDataTag()));

    // Menu titles, commands and tool tips.
    QStringList texts;
    // Menus are read here because failuresOf() looks at labels, buttons and fields, and a closed
    // menu's commands are none of these.
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        texts << menu->title();
        for (QAction *action : menu->actions())
            texts << action->text() << action->toolTip();
    }
    for (QToolBar *bar : window.findChildren<QToolBar *>())
        texts << bar->windowTitle();
    const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    // Without this, toolbar files that were not found would leave the list nearly empty and the
    // language check would pass with nothing read.
    QVERIFY(texts.size() > 20);
    for (const QString &text : qAsConst(texts)) {
        // In Russian a Latin word of three letters or more is a failure unless the text starts
        // with "Flash"; in English any Cyrillic letter is. The kept list of foreignTexts() does
        // not apply here.
        if (russian ? text.contains(latin) && !text.startsWith(QStringLiteral("Flash")) : text.contains(cyrillic))
            failures << QStringLiteral("command not in the chosen language: \"%1\"").arg(text);
    }
    // One command can stand in several menus and would be reported once for each.
    failures.removeDuplicates();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// The player's message joins its own text and the result sender's reason.
void TestRussianTexts::resultNotSent()
{
    useLanguage(QStringLiteral("ru"));
    QTcpServer closed; // a port on this machine that nobody answers on once closed
    // Port 0 asks the system for any free port, so the test does not depend on a fixed one.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    // The port has to be read before close(): a server that is not listening reports 0.
    const QString host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    // The address is stored before the player is made, so the player finds it whenever it reads
    // the setting.
    PxUtils::setRegKeyValue(PxTestSettings::edition(), QLatin1String(PxTestSettings::resultHostKey()), host);
    PxTestPlayerWidget3000 player;
    QString message;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxQuestionDlg"), [&message](QWidget *dialog) {
        // The text is copied inside the handler, while the dialog and its label still exist.
        message = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
        dialog->close();
    });
    QVERIFY(!player.sendResult(QStringLiteral("report")));
    // The setting is emptied before the message is checked, so a wrong message does not leave the
    // dead address for later tests.
    PxUtils::setRegKeyValue(PxTestSettings::edition(), QLatin1String(PxTestSettings::resultHostKey()), QString());
    QVERIFY(driver.handled());
    // The first check covers the player's own sentence, the next the reason after it. That one is
    // stricter than foreignTexts(): a single Latin letter fails it, so a reason left in English is
    // caught.
    QVERIFY2(message.startsWith(QStringLiteral("Результат не отправлен. ")), qPrintable(message));
    QVERIFY2(!message.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(message));
}

// One row for each language and theme. Each row goes through both programs, so the names inside it
// add a suffix to the tag.
void TestRussianTexts::themedPrograms_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    for (const char *language : {"ru", "en"}) {
        for (const QString &theme : PxTestLanguages::themes())
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(language), theme)))
                << QString::fromLatin1(language) << theme;
    }
}

// Both programs in the colour theme a teacher picks: the test-authoring
// program's welcome page, test editor and file dialog, the lesson editor's
// window and file dialog.
void TestRussianTexts::themedPrograms()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    useLanguage(language);
    const bool russian = language == QLatin1String("ru");
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QStringList failures;
    // Hands the driver back to the caller, as it has to live until the file dialog has opened. The
    // name is captured by value because the handler runs after this helper has returned; the list
    // of failures belongs to the test and outlives the driver.
    auto inspectFileDialog = [this, &failures, russian](const QString &name) {
        auto driver = std::make_unique<PxModalDriver>();
        driver->onDialog(QStringLiteral("PxOpenSaveFileDlg"), [this, &failures, russian, name](QWidget *dialog) {
            failures << failuresOf(dialog, russian, name);
            dialog->close();
        });
        return driver;
    };

    PxQuizsmith3000MainWnd window(QStringLiteral("PlurexProQuizsmith"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PxModalDriver chooser;
    chooser.onDialog(QStringLiteral("PxChooseStyleDlg"), [&theme](QWidget *dialog) {
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("styleComboBox"));
        // The theme is looked up by the entry's data, not by its shown text, which may change with
        // the language.
        combo->setCurrentIndex(combo->findData(theme));
        PxModalDriver::findButton(dialog, QStringLiteral("acceptStyleBtn"))->click();
    });
    // Called by name through the meta-object system. Within one thread the call is direct, so it
    // returns after the chooser has closed and the result can be checked on the next line.
    QMetaObject::invokeMethod(&window, "onWelcomeLinkClicked", Q_ARG(int, 2), Q_ARG(QString, QString()));
    QVERIFY(chooser.handled());
    failures << failuresOf(&window, russian, tag + QStringLiteral("_welcome"));

    {
        // Both handlers are in place before the call: closing the file dialog without a choice
        // brings up the notice within the same call. The braces end both drivers before the next
        // step.
        auto files = inspectFileDialog(tag + QStringLiteral("_open_test"));
        PxModalDriver notice; // the program says no test was chosen
        notice.onDialog(QStringLiteral("PxQuestionDlg"), [](QWidget *dialog) { dialog->close(); });
        QMetaObject::invokeMethod(&window, "onWelcomeLinkClicked", Q_ARG(int, 5), Q_ARG(QString, QString()));
        QVERIFY(files->handled());
        QVERIFY(notice.handled());
    }
    QVERIFY(newTestWithQuestion(window, 1, russian ? QStringLiteral("Дроби") : QStringLiteral("Fractions")));
    failures << failuresOf(&window, russian, tag + QStringLiteral("_test_editor"));

    PxPlurexMainForm form(nullptr, m_work->filePath(QStringLiteral("data")));
    const QDir toolbars(PxTestWorkDir::resourcesDir() + QStringLiteral("/toolbars"));
    for (const QString &name : toolbars.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        form.createToolBar(toolbars.filePath(name));
    form.setClassicInterface(true);
    form.resize(1366, 768);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The theme is added through the form's own style manager after the window is shown, so this
    // covers a change of theme in a running window, while dialogs() sets the sheet beforehand.
    form.styleManager->appendStyle(theme + QStringLiteral(".qss"));
    failures << failuresOf(&form, russian, tag + QStringLiteral("_lesson_editor"));
    {
        // The handler again comes first, as the action opens the file dialog.
        auto files = inspectFileDialog(tag + QStringLiteral("_open_lesson"));
        form.onActionById(1); // open
        QVERIFY(files->handled());
    }
    failures.removeDuplicates();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestRussianTexts::correctedTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");
    // Used as the lookup key for two contexts. The expected English text is written out separately
    // below, so a change to the key alone does not change what is expected.
    const QString restart = QStringLiteral("The application needs a restart\nto apply the new language.\nRestart now?");
    const QString multiple = QStringLiteral("Multiple selection");
    const QString essay = QStringLiteral("The answer to this question will be written by the respondent");
    // One text with both expected results; each entry becomes an "en_" and a "ru_" row.
    struct Row {
        const char *tag;
        const char *context;
        QString source;
        QString english;
        QString russian;
    };
    // The same source may appear under several contexts, since each is looked up on its own and
    // could be translated differently. "Accuracy ,%" is the key as it stands, while English shows
    // "Accuracy, %", so the English row also depends on a loaded translation.
    const QList<Row> rows = {
        {"closing", "PxPlurexMainForm", QStringLiteral("The current project will be closed. Save it?"),
         QStringLiteral("The current project will be closed. Save it?"),
         QStringLiteral("Текущий проект будет закрыт. Сохранить изменения?")},
        {"restart_lessons", "PxPlurexMainForm", restart,
         QStringLiteral("The application needs a restart\nto apply the new language.\nRestart now?"),
         QStringLiteral("Чтобы применить новый язык,\nнужно перезапустить программу.\nПерезапустить сейчас?")},
        {"restart_tests", "PxQuizsmith3000MainWnd", restart,
         QStringLiteral("The application needs a restart\nto apply the new language.\nRestart now?"),
         QStringLiteral("Чтобы применить новый язык,\nнужно перезапустить программу.\nПерезапустить сейчас?")},
        {"multiple_card", "PxAbstractQuestion", multiple, QStringLiteral("Multiple selection"),
         QStringLiteral("Несколько ответов")},
        {"multiple_tile", "PxQuestionTypeDlg", multiple, QStringLiteral("Multiple selection"),
         QStringLiteral("Несколько ответов")},
        {"multiple_read", "PxQuizsmith3000MainWnd", multiple, QStringLiteral("Multiple selection"),
         QStringLiteral("Несколько ответов")},
        {"essay", "PxQuizsmith3000MainWnd", essay,
         QStringLiteral("The answer to this question will be written by the respondent"),
         QStringLiteral("Ответ на этот вопрос пишет сам отвечающий")},
        {"accuracy", "PxTestSettingsDlg", QStringLiteral("Accuracy ,%"), QStringLiteral("Accuracy, %"),
         QStringLiteral("Порог прохождения, %")},
    };
    for (const Row &row : rows) {
        QTest::newRow(qPrintable(QStringLiteral("en_") + QLatin1String(row.tag)))
            << QStringLiteral("en") << QString::fromLatin1(row.context) << row.source << row.english;
        QTest::newRow(qPrintable(QStringLiteral("ru_") + QLatin1String(row.tag)))
            << QStringLiteral("ru") << QString::fromLatin1(row.context) << row.source << row.russian;
    }
}

// Texts once shown with slips: each reads right in English and in Russian as the
// translations give it.
void TestRussianTexts::correctedTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);
    useLanguage(language);
    // translate() takes plain C strings. Contexts and sources are ASCII, so toLatin1() loses
    // nothing, and the temporary arrays live until the call is done. The comparison is exact, line
    // breaks included.
    QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), source.toLatin1().constData()), shown);
}

// Expected texts only; the tests above look them up by context, this one reads them from the
// widgets.
void TestRussianTexts::correctedTextsInTheTestEditor_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("multiple");
    QTest::addColumn<QString>("essay");
    QTest::addColumn<QString>("accuracy");
    QTest::newRow("en") << "en" << "Multiple selection" << "The answer to this question will be written by the respondent"
                        << "Accuracy, %";
    QTest::newRow("ru") << "ru" << QStringLiteral("Несколько ответов") << QStringLiteral("Ответ на этот вопрос пишет сам отвечающий")
                        << QStringLiteral("Порог прохождения, %");
}

// The texts as the teacher meets them: the chooser's tile and the card of a multiple
// choice question, the note of an essay question, the settings' pass mark.
void TestRussianTexts::correctedTextsInTheTestEditor()
{
    QFETCH(QString, language);
    QFETCH(QString, multiple);
    QFETCH(QString, essay);
    QFETCH(QString, accuracy);
    useLanguage(language);
    // Takes the labels' texts as they are set, hidden labels included, for the chooser and for the
    // settings dialog.
    const auto labels = [](QWidget *widget) {
        QStringList texts;
        for (QLabel *label : widget->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    };
    PxQuizsmith3000MainWnd window(QStringLiteral("PlurexProQuizsmith"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Kind 6 is the essay question, whose note is compared next. The name may stay English in both
    // rows, as no language check runs here.
    QVERIFY(newTestWithQuestion(window, 6, QStringLiteral("Fractions")));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("txtAnsLabel"))->text(), essay);

    PxModalDriver driver;
    QStringList tiles;
    driver.onDialog(QStringLiteral("PxQuestionTypeDlg"), [&tiles, &labels](QWidget *dialog) {
        // The texts are read before a type is chosen, while the tiles are certain to be there.
        tiles = labels(dialog);
        QuizsmithTest::chooseQuestionType(dialog, 1);
    });
    QMetaObject::invokeMethod(&window, "newQuestion");
    QVERIFY(driver.handled());
    QVERIFY2(tiles.contains(multiple), qPrintable(tiles.join(QLatin1Char('|'))));
    // The essay question was the first, so the new one is second and last in the list; its card is
    // compared on the next line.
    QCOMPARE(window.currentTest()->questions.size(), 2);
    QCOMPARE(window.currentTest()->questions.last()->typeLabel->text(), multiple);

    QStringList settings;
    int passMark = 0;
    int passMarkText = 0;
    // The label is measured inside the handler, while the dialog is open and laid out; only the
    // numbers are used after it closes.
    driver.onDialog(QStringLiteral("PxTestSettingsDlg"), [&](QWidget *dialog) {
        settings = labels(dialog);
        const QLabel *label = dialog->findChild<QLabel *>(QStringLiteral("label_5"));
        passMark = label->contentsRect().width();
        passMarkText = label->fontMetrics().horizontalAdvance(label->text());
        dialog->close();
    });
    window.findChild<QToolButton *>(QStringLiteral("settingsBtn"))->click();
    QVERIFY(driver.handled());
    QVERIFY2(settings.contains(accuracy), qPrintable(settings.join(QLatin1Char('|'))));
    // The pass mark's label is as wide as its text: it reads on one line.
    QVERIFY2(passMark >= passMarkText, qPrintable(QStringLiteral("%1 for %2").arg(passMark).arg(passMarkText)));
}

// A new test named so, with one question of the kind and a second answer where
// the kind takes more: the editor as the teacher first sees it filled.
bool TestRussianTexts::newTestWithQuestion(PxQuizsmith3000MainWnd &window, int kind, const QString &name)
{
    // One driver serves both dialogs, given a new handler before each step. A step whose dialog
    // was not handled returns false, and the caller's QVERIFY then fails the row.
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxTestSettingsDlg"), [name](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("nameLine"))->setText(name);
        PxModalDriver::findButton(dialog, QStringLiteral("okBtn"))->click();
    });
    // Item 1 of the welcome page starts a new test. Its settings dialog is filled in and accepted
    // by the handler before this call returns.
    QMetaObject::invokeMethod(&window, "onWelcomeLinkClicked", Q_ARG(int, 1), Q_ARG(QString, QString()));
    if (!driver.handled())
        return false;
    driver.onDialog(QStringLiteral("PxQuestionTypeDlg"), [kind](QWidget *dialog) {
        QuizsmithTest::chooseQuestionType(dialog, kind);
    });
    QMetaObject::invokeMethod(&window, "newQuestion");
    if (!driver.handled())
        return false;
    // The button is looked up and must be visible, so a kind of question whose editor does not
    // offer it keeps the answers it starts with.
    auto *addAnswer = window.findChild<QToolButton *>(QStringLiteral("addAnswerBtn"));
    if (addAnswer && addAnswer->isVisible())
        QMetaObject::invokeMethod(&window, "newAnswer");
    // Lets the new answer be laid out before the caller inspects the window.
    QCoreApplication::processEvents();
    return true;
}

// Creates the QApplication that widgets need and runs the test object. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestRussianTexts)
#include "tst_russiantexts.moc"

#include "pxwidgetchecks.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QHeaderView>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QTreeView>
#include <QVariant>
#include <QVector>
#include <QtMath>
#include <cmath>

namespace {

QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room a button leaves its text: the indicator of check and radio boxes,
// the icon and a little padding.
int buttonTextRoom(QAbstractButton *button)
{
    int room = button->contentsRect().width() - 4;
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        // What the style leaves inside the border and a style sheet's padding,
        // which clip the label.
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width() - 2;
    }
    const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
    if (radio || qobject_cast<QCheckBox *>(button)) {
        // What the style leaves the text beside the indicator, as a theme draws it.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        room = button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                               &option, button).width();
    }
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4;
    return room;
}

QString fault(const QWidget *widget, const QString &text, const QString &why)
{
    return QStringLiteral("%1 \"%2\": %3").arg(nameOf(widget), text, why);
}

QString needs(int needed, int room)
{
    return QStringLiteral("needs %1 px, has %2").arg(needed).arg(room);
}

// Whether what lies beyond the widget's sides is out of reach: not so for a scroll area
// the user can scroll sideways, nor for its viewport.
bool clipsForGood(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget);
    if (!area) {
        area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
        if (area && area->viewport() != widget)
            area = nullptr;
    }
    return !area || area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
}

// How much of the widget's width its parents up to the window leave in view; what is
// scrolled out of view up or down does not count.
int visibleWidth(QWidget *widget, QWidget *window)
{
    int left = widget->mapTo(window, QPoint(0, 0)).x();
    int right = left + widget->width();
    left = qMax(left, 0);
    right = qMin(right, window->width());
    for (QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (!clipsForGood(parent))
            continue;
        const int x = parent->mapTo(window, QPoint(0, 0)).x();
        left = qMax(left, x);
        right = qMin(right, x + parent->width());
    }
    return qMax(0, right - left);
}

void labelFaults(QWidget *window, QStringList &faults)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const QString text = pxPlainText(label->text());
        if (!label->isVisibleTo(window) || text.trimmed().isEmpty())
            continue;
        // A layout squeezed by a fixed size can push a label past the window's edge, or
        // past the edge of a page that does not scroll sideways.
        const int visible = visibleWidth(label, window);
        const int room = visible - (label->width() - label->contentsRect().width()) - 2 * label->margin()
            - qMax(0, label->indent());
        if (label->wordWrap()) {
            const int height = label->heightForWidth(label->width());
            if (height > label->height() + 2)
                faults << fault(label, text, QStringLiteral("needs %1 px height, has %2").arg(height).arg(label->height()));
        } else if (widestLine(label->fontMetrics(), text) > room) {
            faults << fault(label, text, needs(widestLine(label->fontMetrics(), text), room));
        }
    }
}

// A text the program itself cut to the widget's width, ending in an ellipsis, while the
// tool tip holds the whole: it fits, but no longer says what it is for.
bool shortenedToFit(const QWidget *widget, const QString &text)
{
    const QChar ellipsis(0x2026);
    if (!text.endsWith(ellipsis))
        return false;
    const QString whole = pxPlainText(widget->toolTip());
    return whole.size() > text.size() - 1 && whole.startsWith(text.chopped(1));
}

void buttonFaults(QWidget *window, QStringList &faults)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const QString text = pxPlainText(button->text());
        auto *tool = qobject_cast<QToolButton *>(button);
        if (!button->isVisibleTo(window) || text.trimmed().isEmpty()
            || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()))
            continue;
        const int room = buttonTextRoom(button);
        if (widestLine(button->fontMetrics(), text) > room)
            faults << fault(button, text, needs(widestLine(button->fontMetrics(), text), room));
        else if (shortenedToFit(button, text))
            faults << fault(button, text, QStringLiteral("shortened to fit, the whole only in its tool tip"));
    }
}

void fieldFaults(QWidget *window, QStringList &faults)
{
    for (QAbstractSpinBox *spin : window->findChildren<QAbstractSpinBox *>()) {
        auto *edit = spin->findChild<QLineEdit *>();
        if (!spin->isVisibleTo(window) || !edit || edit->text().isEmpty())
            continue;
        const int room = edit->width() - 4;
        if (edit->fontMetrics().horizontalAdvance(edit->text()) > room)
            faults << fault(spin, edit->text(), needs(edit->fontMetrics().horizontalAdvance(edit->text()), room));
    }
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (!combo->isVisibleTo(window) || combo->isEditable())
            continue;
        const int room = combo->width() - combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) > room)
                faults << fault(combo, combo->itemText(i), QStringLiteral("item wider than the box"));
        }
    }
}

// A paint engine that keeps the texts drawn on it and where each ends: what a row's
// delegate draws, whatever the style, and so whether it shortened the text or ran it
// past its cell.
class TextRecorder : public QPaintEngine
{
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        text += item.text();
        right = qMax(right, painter()->transform().map(QPointF(at.x() + item.width(), at.y())).x());
    }
    Type type() const override { return QPaintEngine::User; }

    QString text;
    qreal right = 0;
};

// A surface of the view's size and resolution that only records texts.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QWidget *like) : m_like(like) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    TextRecorder &recorder() { return m_engine; }

protected:
    int metric(PaintDeviceMetric which) const override
    {
        switch (which) {
        case PdmWidth:
            return pixelsWide();
        case PdmHeight:
            return pixelsHigh();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDpiX:
            return m_like->logicalDpiX();
        case PdmPhysicalDpiX:
            return m_like->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like->physicalDpiY();
        case PdmNumColors:
            return m_like->colorCount();
        case PdmDepth:
            return m_like->depth();
        case PdmWidthMM:
            return pixelsWide() * 254 / (10 * m_like->logicalDpiX());
        case PdmHeightMM:
            return pixelsHigh() * 254 / (10 * m_like->logicalDpiY());
        default:
            return m_like->logicalDpiY();
        }
    }

private:
    // Room for a row drawn wider than its view.
    int pixelsWide() const { return 4 * m_like->width() + 4000; }
    int pixelsHigh() const { return 4 * m_like->height() + 4000; }

    const QWidget *m_like;
    mutable TextRecorder m_engine;
};

// What the row's delegate draws of the cell, as the view would ask it: the text drawn
// and the point where it ends.
struct DrawnText
{
    QString text;
    qreal right = 0;
};

DrawnText drawnRow(QAbstractItemView *view, const QModelIndex &index, const QRect &rect)
{
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.widget = view;
    option.font = view->font();
    option.fontMetrics = QFontMetrics(option.font);
    const int iconExtent = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(iconExtent, iconExtent);
    option.textElideMode = view->textElideMode();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.showDecorationSelected = view->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, view);
    option.rect = rect;
    RecordingDevice device(view->viewport());
    {
        QPainter painter(&device);
        painter.setFont(option.font);
        view->itemDelegate(index)->paint(&painter, option, index);
    }
    return {device.recorder().text, device.recorder().right};
}

// Every cell of the view's rows a teacher can reach by scrolling or unfolding: the rows
// of a tree's folded branches stay out.
QModelIndexList reachableCells(QAbstractItemView *view, const QModelIndex &parent = QModelIndex())
{
    QModelIndexList cells;
    const QAbstractItemModel *model = view->model();
    auto *tree = qobject_cast<QTreeView *>(view);
    auto *list = qobject_cast<QListView *>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if ((tree && tree->isRowHidden(row, parent)) || (list && list->isRowHidden(row)))
            continue;
        for (int column = 0; column < model->columnCount(parent); ++column) {
            if (tree && tree->isColumnHidden(column))
                continue;
            const QModelIndex cell = model->index(row, column, parent);
            if (!cell.data(Qt::DisplayRole).toString().isEmpty())
                cells << cell;
        }
        const QModelIndex first = model->index(row, 0, parent);
        if (tree && tree->isExpanded(first))
            cells << reachableCells(view, first);
    }
    return cells;
}

// Rows whose text the view shortens with "…" (or cuts) for want of room in their cell.
void rowFaults(QAbstractItemView *view, const QString &where, QStringList &faults)
{
    if (!view->model())
        return;
    // A view lays its rows out late, after it was resized.
    view->doItemsLayout();
    for (const QModelIndex &cell : reachableCells(view)) {
        QRect rect = view->visualRect(cell);
        if (!rect.isValid())
            continue;
        // A list of rows from top to bottom draws each no wider than itself.
        auto *list = qobject_cast<QListView *>(view);
        if (list && list->flow() == QListView::TopToBottom)
            rect.setWidth(qMin(rect.width(), view->viewport()->width() - 2 * list->spacing()));
        // A row wider than a view that does not scroll sideways is cut at its edge.
        int edge = rect.right() + 1;
        if (clipsForGood(view->viewport()))
            edge = qMin(edge, view->viewport()->width());
        const QString text = cell.data(Qt::DisplayRole).toString();
        const DrawnText drawn = drawnRow(view, cell, rect);
        const QString shown = QString(drawn.text).remove(QLatin1Char('&'));
        // A path may be longer than any list is wide: a row whose tool tip holds the
        // whole may shorten it.
        if (pxPlainText(cell.data(Qt::ToolTipRole).toString()) == text)
            continue;
        if (shown.simplified() != QString(text).remove(QLatin1Char('&')).simplified())
            faults << QStringLiteral("%1 \"%2\": row shortened to \"%3\"").arg(where, text, drawn.text);
        else if (drawn.right > edge + 1)
            faults << QStringLiteral("%1 \"%2\": row shortened, its text runs to %3 px, the row ends at %4")
                          .arg(where, text).arg(qCeil(drawn.right)).arg(edge);
    }
}

void viewFaults(QWidget *window, QStringList &faults)
{
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->isVisibleTo(window) && !qobject_cast<QHeaderView *>(view))
            rowFaults(view, nameOf(view), faults);
    }
}

// The closed box draws its current text in the edit field, in the box's font; its list,
// opened, draws every item in the item's font. A box that can't be opened shows only
// its current text.
void comboFaults(QWidget *window, QStringList &faults)
{
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (!combo->isVisibleTo(window) || combo->isEditable())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        option.currentText = combo->currentText();
        option.currentIcon = combo->itemIcon(combo->currentIndex());
        option.iconSize = combo->iconSize();
        int room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                       .width() - 2;
        if (!option.currentIcon.isNull())
            room -= option.iconSize.width() + 4;
        const int needed = combo->fontMetrics().horizontalAdvance(option.currentText);
        if (needed > room)
            faults << fault(combo, option.currentText, QStringLiteral("closed box shortens it, ") + needs(needed, room));
        if (!combo->isEnabled() || !combo->isVisible())
            continue;
        combo->showPopup();
        rowFaults(combo->view(), nameOf(combo) + QStringLiteral(" list"), faults);
        combo->hidePopup();
    }
}

void frameFaults(QWidget *window, QStringList &faults)
{
    for (QGroupBox *box : window->findChildren<QGroupBox *>()) {
        if (box->isVisibleTo(window) && box->fontMetrics().horizontalAdvance(box->title()) > box->width() - 16)
            faults << fault(box, box->title(), QStringLiteral("title wider than the box"));
    }
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        if (!bar->isVisibleTo(window) || bar->count() == 0)
            continue;
        // A bar narrower than its tabs want elides their texts (or scrolls them away).
        const auto *tabs = qobject_cast<QTabWidget *>(bar->parentWidget());
        const int room = tabs ? tabs->width() : bar->width();
        QStringList texts;
        for (int i = 0; i < bar->count(); ++i)
            texts << bar->tabText(i);
        if (bar->sizeHint().width() > room)
            faults << fault(bar, texts.join(QStringLiteral(" | ")),
                            QStringLiteral("tabs need %1 px, have %2").arg(bar->sizeHint().width()).arg(room));
    }
}

// Whether any pixel of the picture is drawn at all.
bool drawsSomething(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return false;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 0)
                return true;
        }
    }
    return false;
}

// Buttons that Qt paints itself: subclasses that paint their own face are
// left to their own tests.
bool plainButton(const QAbstractButton *button)
{
    const QMetaObject *meta = button->metaObject();
    return meta == &QToolButton::staticMetaObject || meta == &QPushButton::staticMetaObject;
}

// Whether the button's icon, as the button draws it, stands out from the face
// under it: the button is drawn once with its icon and once with a clear one
// of the same size, and the pixels that differ are the icon's.
bool iconStandsOut(QAbstractButton *button)
{
    const QImage with = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QIcon icon = button->icon();
    QPixmap clear(button->iconSize());
    clear.fill(Qt::transparent);
    button->setIcon(QIcon(clear));
    const QImage without = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setIcon(icon);
    double best = 1.0;
    for (int y = 0; y < qMin(with.height(), without.height()); ++y) {
        for (int x = 0; x < qMin(with.width(), without.width()); ++x)
            best = qMax(best, pxContrast(with.pixel(x, y), without.pixel(x, y)));
    }
    return best >= 2.0;
}

// Where the style draws the box's indicator, with a pixel of the ground around it.
QRect indicatorRect(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
    const QRect box = button->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator
                                                            : QStyle::SE_CheckBoxIndicator, &option, button);
    return box.adjusted(-1, -1, 1, 1) & button->rect();
}

// The indicator drawn checked or not; the box is put back as it was, without a signal,
// and a group's or its own exclusivity can't keep the other state from being drawn.
QImage indicatorAs(QAbstractButton *button, bool checked)
{
    const bool was = button->isChecked();
    const bool autoExclusive = button->autoExclusive();
    QButtonGroup *group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const QSignalBlocker blocker(button);
    if (group)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(checked);
    const QImage image = button->grab(indicatorRect(button)).toImage().convertToFormat(QImage::Format_RGB32);
    button->setChecked(was);
    button->setAutoExclusive(autoExclusive);
    if (group)
        group->setExclusive(groupExclusive);
    return image;
}

// Pixels of the indicator the mark changes by a contrast of 3:1 or more.
int markPixels(const QImage &checked, const QImage &unchecked)
{
    int changed = 0;
    for (int y = 0; y < qMin(checked.height(), unchecked.height()); ++y) {
        for (int x = 0; x < qMin(checked.width(), unchecked.width()); ++x)
            changed += pxContrast(checked.pixel(x, y), unchecked.pixel(x, y)) >= 3.0 ? 1 : 0;
    }
    return changed;
}

// Whether the checked indicator shows a mark on a ground of its own, a tick or a dot in
// another colour: a box filled whole in one colour says nothing of how it is set to one
// who has no unchecked box beside it. Only the inside counts (the indicator less the
// ring of ground around it and its border; the circle within, for a radio button).
bool showsAMark(const QImage &checked, bool round)
{
    const QRect inside = checked.rect().adjusted(2, 2, -2, -2);
    const QPointF centre = QRectF(checked.rect()).center();
    const double radius = qMin(checked.width(), checked.height()) / 2.0 - 2.0;
    QVector<QRgb> pixels;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!round || std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) <= radius)
                pixels << checked.pixel(x, y);
        }
    }
    if (pixels.isEmpty())
        return false;
    // The lightest and the darkest pixel: the one stands out most from black, the other least.
    QRgb light = pixels.first();
    QRgb dark = pixels.first();
    for (const QRgb pixel : qAsConst(pixels)) {
        if (pxContrast(pixel, 0xff000000) > pxContrast(light, 0xff000000))
            light = pixel;
        if (pxContrast(pixel, 0xff000000) < pxContrast(dark, 0xff000000))
            dark = pixel;
    }
    if (pxContrast(light, dark) < 3.0)
        return false;
    int nearLight = 0;
    int nearDark = 0;
    for (const QRgb pixel : qAsConst(pixels)) {
        nearLight += pxContrast(pixel, light) < 1.5 ? 1 : 0;
        nearDark += pxContrast(pixel, dark) < 1.5 ? 1 : 0;
    }
    const int needed = qMax(2, pixels.size() / 16);
    return nearLight >= needed && nearDark >= needed;
}

} // namespace

QString pxPlainText(QString text)
{
    if (Qt::mightBeRichText(text)) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

QStringList pxClippedTexts(QWidget *window)
{
    QStringList faults;
    labelFaults(window, faults);
    buttonFaults(window, faults);
    fieldFaults(window, faults);
    comboFaults(window, faults);
    viewFaults(window, faults);
    frameFaults(window, faults);
    return faults;
}

QStringList pxMarkupLaidOut(const QString &shown, Qt::TextFormat format, const QString &written)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(shown));
    QTextDocument document;
    if (rich)
        document.setHtml(shown);
    else
        document.setPlainText(shown);
    int frames = 0;
    int tables = 0;
    QList<QTextFrame *> open = document.rootFrame()->childFrames();
    while (!open.isEmpty()) {
        QTextFrame *frame = open.takeLast();
        ++frames;
        tables += qobject_cast<QTextTable *>(frame) ? 1 : 0;
        open << frame->childFrames();
    }
    int lists = 0;
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lists += block.textList() ? 1 : 0;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            pictures += fragment.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    QStringList faults;
    if (frames)
        faults << QStringLiteral("Qt builds %1 tables and %2 other frames of it").arg(tables).arg(frames - tables);
    if (lists)
        faults << QStringLiteral("Qt builds lists of %1 paragraphs of it").arg(lists);
    if (pictures)
        faults << QStringLiteral("Qt builds %1 pictures of it").arg(pictures);
    // Qt shows a line break of either kind as a new line, a no-break space as a blank.
    QString read = document.toRawText();
    read.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    if (!read.contains(written))
        faults << QStringLiteral("shows \"%1\", not the text as written").arg(read.left(120));
    return faults;
}

QStringList pxDoubledBlanks(QWidget *window)
{
    QList<QPair<QWidget *, QString>> texts;
    for (QLabel *label : window->findChildren<QLabel *>())
        texts << qMakePair(static_cast<QWidget *>(label), label->text());
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts << qMakePair(static_cast<QWidget *>(button), button->text());
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        texts << qMakePair(static_cast<QWidget *>(box), box->title());
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        for (int i = 0; i < bar->count(); ++i)
            texts << qMakePair(static_cast<QWidget *>(bar), bar->tabText(i));
    }
    QStringList faults;
    for (const auto &shown : qAsConst(texts)) {
        if (!shown.first->isVisibleTo(window))
            continue;
        const QString text = pxPlainText(shown.second);
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.trimmed().contains(QStringLiteral("  "))) {
                faults << fault(shown.first, text, QStringLiteral("two blanks in a row"));
                break;
            }
        }
    }
    return faults;
}

QStringList pxOverlappingSiblings(QWidget *window)
{
    QStringList faults;
    QList<QWidget *> parents = window->findChildren<QWidget *>();
    parents.prepend(window);
    for (QWidget *parent : qAsConst(parents)) {
        if (parent != window && !parent->isVisibleTo(window))
            continue;
        QList<QWidget *> shown;
        for (QWidget *child : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && child->isVisibleTo(window) && !(child->geometry() & parent->rect()).isEmpty())
                shown << child;
        }
        for (int i = 0; i < shown.size(); ++i) {
            for (int j = i + 1; j < shown.size(); ++j) {
                const QRect common = shown.at(i)->geometry() & shown.at(j)->geometry() & parent->rect();
                if (common.width() > 1 && common.height() > 1)
                    faults << QStringLiteral("%1 and %2 in %3 overlap by %4 x %5 px")
                                  .arg(nameOf(shown.at(i)), nameOf(shown.at(j)), nameOf(parent))
                                  .arg(common.width()).arg(common.height());
            }
        }
    }
    return faults;
}

QStringList pxEmptyPictures(QWidget *window)
{
    QStringList faults;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisibleTo(window) && label->pixmap() && !drawsSomething(*label->pixmap()))
            faults << QStringLiteral("%1: its picture draws nothing").arg(nameOf(label));
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || !plainButton(button))
            continue;
        auto *tool = qobject_cast<QToolButton *>(button);
        if (tool && tool->arrowType() != Qt::NoArrow)
            continue; // the style draws the arrow
        const bool textShown = !button->text().trimmed().isEmpty()
            && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull());
        if (textShown && button->icon().isNull())
            continue;
        const QPixmap icon = button->icon().pixmap(button->iconSize());
        if (!drawsSomething(icon))
            faults << QStringLiteral("%1: %2").arg(nameOf(button),
                                                   button->icon().isNull() ? QStringLiteral("neither text nor icon")
                                                                           : QStringLiteral("its icon draws nothing"));
        else if (button->isEnabled() && !iconStandsOut(button))
            faults << QStringLiteral("%1: its icon does not stand out from its face").arg(nameOf(button));
    }
    return faults;
}

QStringList pxUnmarkedChecks(QWidget *window)
{
    QStringList faults;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || !button->isCheckable()
            || !(qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)))
            continue;
        const QImage checked = indicatorAs(button, true);
        const QImage unchecked = indicatorAs(button, false);
        // A sixteenth of the indicator: Qt's own dots and ticks change twice that.
        const int needed = qMax(4, checked.width() * checked.height() / 16);
        const int changed = markPixels(checked, unchecked);
        if (changed < needed)
            faults << QStringLiteral("%1 \"%2\": checked, it changes %3 px of its indicator clearly, needs %4")
                          .arg(nameOf(button), pxPlainText(button->text())).arg(changed).arg(needed);
        else if (!showsAMark(checked, qobject_cast<QRadioButton *>(button) != nullptr))
            faults << QStringLiteral("%1 \"%2\": checked, its indicator is filled in one colour, with no mark on a ground")
                          .arg(nameOf(button), pxPlainText(button->text()));
    }
    return faults;
}

QStringList pxSmearedTexts(QWidget *window)
{
    QStringList faults;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(widget->graphicsEffect());
        if (!shadow || !shadow->isEnabled() || shadow->color().alpha() == 0 || !widget->isVisibleTo(window))
            continue;
        // Push and tool buttons shadow their face, not their glyphs.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget))
            text = static_cast<QAbstractButton *>(widget)->text();
        if (pxPlainText(text).trimmed().isEmpty())
            continue;
        const QRgb ink = widget->palette().color(widget->foregroundRole()).rgb();
        const double contrast = pxContrast(ink, shadow->color().rgb());
        // A shadow lifts a text off its ground only when it stands apart from the text.
        if (contrast < 3.0)
            faults << QStringLiteral("%1 \"%2\": its shadow (%3) blurs its text (%4), contrast %5:1")
                          .arg(nameOf(widget), pxPlainText(text), shadow->color().name(), QColor(ink).name())
                          .arg(contrast, 0, 'f', 1);
    }
    return faults;
}

// The relative luminance of a colour, 0 (black) to 1 (white), weighted as the eye sees.
static double luminance(QRgb colour)
{
    auto linear = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double pxContrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

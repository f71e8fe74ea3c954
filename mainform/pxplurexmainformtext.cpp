// Commands that format the selected text and manage its hyperlinks.

#include "pxplurexmainform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtMath>

#include "pxacceptdlg.h"
#include "pxfontcolordlg.h"
#include "pxfontsettingsdlg.h"
#include "pxgtaphicstextitem.h"
#include "pxgtaphicstextitemprivate.h"
#include "pxopensavefiledlg.h"
#include "pxselecturldlg.h"
#include "pxstylemanager.h"
#include "pxutils.h"

namespace {

// How much of a plain-text file is inserted at most.
const qint64 TextFileLimit = 1024;

// The cast compares the item's type number and gives null for an item of another kind, so callers
// need one null test for both "no item" and "not text".
PxGtaphicsTextItem *asTextItem(QGraphicsItem *item)
{
    return item ? qgraphicsitem_cast<PxGtaphicsTextItem *>(item) : nullptr;
}

// The colour the text shows at the cursor: its own foreground or the item's default.
QColor shownTextColour(const PxGtaphicsTextItem *item)
{
    // With no selection this is the format of the character before the cursor, so the colour shown
    // depends on where the cursor stands.
    const QTextCharFormat current = item->m_textItem->textCursor().charFormat();
    // A format without a foreground of its own reports NoBrush; its colour would then read as
    // black whatever the item's default is.
    if (current.foreground().style() != Qt::NoBrush)
        return current.foreground().color();
    return item->m_textItem->defaultTextColor();
}

// The start of a text file as text: a byte-order mark names its encoding;
// without one the bytes are UTF-8 when they read as UTF-8, else Latin-1. When
// the bytes were cut from a longer file, a character cut at the end is dropped.
QString decodeTextStart(const QByteArray &bytes, bool cut)
{
    // The null default makes "no byte-order mark" distinguishable, since the call would otherwise
    // fall back to a codec of its own choice.
    if (QTextCodec *marked = QTextCodec::codecForUtfText(bytes, nullptr))
        return marked->toUnicode(bytes);
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    // The state counts invalid sequences and keeps the bytes of an unfinished last character
    // instead of turning them into text.
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    // If a cut leaves only the first byte of a two-byte character, remainingChars is 1 and the
    // text is accepted without it. The same ending in a file read whole means the bytes are not
    // UTF-8.
    if (state.invalidChars == 0 && (state.remainingChars == 0 || cut))
        return text;
    // Latin-1 gives every byte a character, so this last resort can't fail.
    return QString::fromLatin1(bytes);
}

} // namespace

// Ties command numbers to the handlers below. Each number picks its entry directly, so one that is
// reused replaces the handler registered before it.
void PxPlurexMainForm::registerTextCommands()
{
    m_commands[6] = &PxPlurexMainForm::cmdTextFont;
    m_commands[7] = &PxPlurexMainForm::cmdTextColour;
    m_commands[8] = &PxPlurexMainForm::cmdInsertTextFile;
    m_commands[9] = &PxPlurexMainForm::cmdAlignLeft;
    m_commands[10] = &PxPlurexMainForm::cmdAlignCentre;
    m_commands[11] = &PxPlurexMainForm::cmdAlignRight;
    m_commands[23] = &PxPlurexMainForm::cmdAddHyperlink;
    m_commands[24] = &PxPlurexMainForm::cmdEditHyperlink;
    m_commands[25] = &PxPlurexMainForm::cmdRemoveHyperlink;
    m_commands[55] = &PxPlurexMainForm::cmdBold;
    m_commands[56] = &PxPlurexMainForm::cmdItalic;
    m_commands[57] = &PxPlurexMainForm::cmdPlainText;
    m_commands[58] = &PxPlurexMainForm::cmdStrikeOut;
    m_commands[59] = &PxPlurexMainForm::cmdUnderline;
    m_commands[195] = &PxPlurexMainForm::cmdEditText;
}

// Null when nothing is selected and also when the first selected item is not text. With several
// items selected, the commands here act on the first one only.
PxGtaphicsTextItem *PxPlurexMainForm::selectedTextItem() const
{
    return asTextItem(firstSelectedItem());
}

void PxPlurexMainForm::cmdTextFont()
{
    PxFontSettingsDlg dlg(this);
    dlg.setStyleSheet(styleManager->style());
    if (dlg.exec() != 1)
        return;
    // Looked up after the dialog closes, so the format goes to the item selected at that moment.
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    // Merging changes only the properties set here; colour, weight and the rest of the text's
    // format stay.
    QTextCharFormat format;
    format.setFontFamily(dlg.font.family());
    // Points to pixels at 96 pixels per 72 points, truncated.
    const int pixels = int(qFabs(4.0 * dlg.fontSize / 3.0));
    // 12 points give 16 pixels and 10 points give 13 (13.33 truncated). A result of 0 is left out,
    // so the family changes and the size stays.
    if (pixels >= 1)
        format.setProperty(QTextFormat::FontPixelSize, pixels);
    item->safeMergeCharFormat(format);
}

void PxPlurexMainForm::cmdTextColour()
{
    // The dialog opens on the colour the text shows, so OK without a choice
    // leaves the text as it is.
    PxGtaphicsTextItem *item = selectedTextItem();
    const QColor shown = item ? shownTextColour(item) : QColor();
    PxFontColorDlg dlg(this);
    dlg.setCurrentColor(shown);
    dlg.setStyleSheet(styleManager->style());
    if (dlg.exec() != 1)
        return;
    item = selectedTextItem();
    // Writing an unchanged colour would turn an inherited default into a foreground of the text's
    // own, which would no longer follow the item's default.
    if (!item || !dlg.color.isValid() || dlg.color == shown)
        return;
    QTextCharFormat format;
    format.setForeground(QBrush(dlg.color, Qt::SolidPattern));
    item->safeMergeCharFormat(format);
}

void PxPlurexMainForm::alignSelectedText(Qt::Alignment alignment)
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    // textCursor() returns a copy, but the copy edits the same document, so it need not be set
    // back on the item.
    QTextCursor cursor = item->m_textItem->textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(alignment);
    // Alignment belongs to paragraphs: without a selection the cursor's whole block changes, and
    // with one every block it touches.
    cursor.mergeBlockFormat(block);
}

void PxPlurexMainForm::cmdAlignLeft()
{
    alignSelectedText(Qt::AlignLeft);
}

void PxPlurexMainForm::cmdAlignCentre()
{
    alignSelectedText(Qt::AlignCenter);
}

void PxPlurexMainForm::cmdAlignRight()
{
    alignSelectedText(Qt::AlignRight);
}

void PxPlurexMainForm::cmdBold()
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    const QTextCharFormat current = item->m_textItem->textCursor().charFormat();
    // Qt 5 reads weight 0 as thin, so bold is undone with the normal weight.
    QTextCharFormat format;
    // Only the exact bold weight toggles off; a heavier one becomes bold first and normal on the
    // next call.
    format.setFontWeight(current.fontWeight() == QFont::Bold ? QFont::Normal : QFont::Bold);
    item->safeMergeCharFormat(format);
}

void PxPlurexMainForm::cmdItalic()
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    const QTextCharFormat current = item->m_textItem->textCursor().charFormat();
    QTextCharFormat format;
    format.setFontItalic(!current.fontItalic());
    item->safeMergeCharFormat(format);
}

void PxPlurexMainForm::cmdPlainText()
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    // A merge can't take properties away, so each style is switched off by an explicit value.
    // Family, size and colour are not set and stay as they are.
    QTextCharFormat format;
    format.setFontWeight(QFont::Normal);
    format.setUnderlineStyle(QTextCharFormat::NoUnderline);
    format.setFontOverline(false);
    format.setFontItalic(false);
    item->safeMergeCharFormat(format);
}

void PxPlurexMainForm::cmdStrikeOut()
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    const QTextCharFormat current = item->m_textItem->textCursor().charFormat();
    QTextCharFormat format;
    format.setFontStrikeOut(!current.fontStrikeOut());
    item->safeMergeCharFormat(format);
}

void PxPlurexMainForm::cmdUnderline()
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    // Any underline style counts as underlined, not only the single line.
    const QTextCharFormat current = item->m_textItem->textCursor().charFormat();
    // A wavy underline, for example, is removed by the first call rather than replaced by a single
    // line.
    const bool underlined = current.fontUnderline() || current.underlineStyle() != QTextCharFormat::NoUnderline;
    QTextCharFormat format;
    format.setUnderlineStyle(underlined ? QTextCharFormat::NoUnderline : QTextCharFormat::SingleUnderline);
    item->safeMergeCharFormat(format);
}

QString PxPlurexMainForm::textFileToInsert()
{
    PxOpenSaveFileDlg dlg(this);
    startFileDialog(dlg, false);
    const QString path = dlg.getFileName(tr("Plain Text files (*.txt)"));
    if (path.isEmpty())
        return QString();
    // Reached only with a chosen path, so a cancelled dialog leaves the remembered folder alone.
    rememberFolder(path);
    return path;
}

void PxPlurexMainForm::cmdInsertTextFile()
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    const QString path = textFileToInsert();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        showMessage(tr("File \"%1\" can't be opened.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The limit counts bytes, not characters: 1024 bytes are read whole without a question, 1025
    // count as cut. The decoder needs the same flag later.
    const bool cut = file.size() > TextFileLimit;
    if (cut
        && askAccept(tr("Information"), tr("The chosen file is too big and will not be loaded in full. Continue?"), false)
               != 1)
        return;
    const QByteArray bytes = file.read(TextFileLimit);
    // A failed read can return an empty array just as an empty file does, so the error tells them
    // apart. It is taken before close(), which may reset it.
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed) {
        showMessage(tr("File \"%1\" can't be read.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    QTextCursor cursor = item->m_textItem->textCursor();
    // Inserting replaces any selected text and uses the character format at the cursor.
    cursor.insertText(decodeTextStart(bytes, cut));
}

// Returns true only for a non-empty address that QUrl accepts. Cancelling leaves *url untouched,
// while a rejected address is still written there, so callers use it only on true.
bool PxPlurexMainForm::askHyperlinkAddress(const QString &preset, QString *url)
{
    PxSelectUrlDlg dlg(this);
    dlg.setUrl(preset.isEmpty() ? QStringLiteral("http://") : preset);
    dlg.setStyleSheet(styleManager->style());
    if (dlg.exec() == 0)
        return false;
    *url = dlg.url();
    return !url->isEmpty() && QUrl(*url).isValid();
}

void PxPlurexMainForm::cmdAddHyperlink()
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    QString url;
    if (askHyperlinkAddress(QString(), &url))
        item->setHyperlink(url);
}

void PxPlurexMainForm::cmdEditHyperlink()
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (!item)
        return;
    PxGtaphicsTextItemPrivate *text = item->m_textItem;
    // With a selection the item itself changes the link; without one the link around the cursor is
    // found and changed here.
    if (text->textCursor().hasSelection()) {
        if (!item->isSelectionIsHyperlink())
            return;
        QString url;
        if (askHyperlinkAddress(item->getSelectedHyperlinkHref(), &url))
            item->editHyperlink(url);
        return;
    }
    const PxHyperlinkRange range = text->getHyperlinkRange(text->textCursor().position());
    // A bound of -1 means the cursor stands in no link, and the command ends before any dialog
    // opens.
    if (range.start == -1 || range.end == -1)
        return;
    QString url;
    if (!askHyperlinkAddress(range.href, &url))
        return;
    // The whole run of the link, by document positions: a character that
    // takes two positions must not carry the new address past the link's end.
    QTextCursor cursor(text->document());
    cursor.clearSelection();
    cursor.setPosition(range.start);
    // KeepAnchor leaves the anchor at the start, so the two calls select the link: from 4 to 9
    // covers the five positions 4 to 8.
    cursor.setPosition(range.end, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    // Only the address is set, so the merge keeps the link's text and look.
    format.setAnchorHref(url);
    cursor.mergeCharFormat(format);
}

void PxPlurexMainForm::cmdRemoveHyperlink()
{
    PxGtaphicsTextItem *item = selectedTextItem();
    if (item && item->isHyperlinkInSelection())
        item->removeHyperlink();
}

void PxPlurexMainForm::cmdEditText()
{
    if (PxGtaphicsTextItem *item = selectedTextItem())
        item->enableEditMode(true);
}

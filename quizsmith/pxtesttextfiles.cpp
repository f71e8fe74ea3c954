#include "pxtesttextfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include "pxlengthbudget.h"
#include "pxlinkedsheets.h"
#include "pxstyleshape.h"
#include "pxtextgate.h"
#include "pxtextpictures.h"
#include "pxtextshape.h"

namespace {
// The document a text is shown in, as the programs read it and never laid out: it notes
// every resource the text asks for while Qt reads it (a background), and opens none.
class NamingDocument : public QTextDocument
{
public:
    QList<QUrl> named;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        named.append(name);
        // Not null: Qt would otherwise look for the name itself.
        return type == QTextDocument::StyleSheetResource ? QVariant(QLatin1String("")) : QVariant(QByteArray(""));
    }
};

// The pictures document holds: each is asked for only when it is drawn.
QStringList picturesOf(const QTextDocument &document)
{
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            if (format.isValid())
                names << format.name();
        }
    }
    return names;
}
} // namespace

PxTestTextFiles::PxTestTextFiles(const QString &folder)
    : m_folder(folder)
{
}

QString PxTestTextFiles::fileOf(const QUrl &name) const
{
    // Kept under the same path, the file must be found from any folder the test is
    // unpacked into: the path itself may not leave the folder, even to come back.
    const QString relative = QDir::cleanPath(name.path());
    if (relative.isEmpty() || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../"))
            || QDir::isAbsolutePath(relative))
        return QString();
    return PxTextPictures::fileIn(name, m_folder);
}

QString PxTestTextFiles::styleSheet(const QUrl &name)
{
    const QString file = fileOf(name);
    if (file.isEmpty() || m_sheetsRead.contains(file))
        return QLatin1String("");
    m_sheetsRead.insert(file);
    QByteArray bytes;
    const PxTextPictures::FileRead how = PxTextPictures::readNamedFile(file, &bytes);
    if (how == PxTextPictures::FileTooLarge)
        m_sheetsNotRead << QDir::cleanPath(name.path());
    if (how != PxTextPictures::FileReadWhole)
        return QLatin1String("");
    const QString sheet = QString::fromUtf8(bytes);
    addNamedBy(sheet);
    return sheet;
}

QString PxTestTextFiles::note() const
{
    QStringList lines;
    for (const QString &sheet : m_sheetsNotRead)
        lines << QCoreApplication::translate("PxTestTextFiles",
                                             "The style sheet \"%1\" of a text is larger than %2 bytes: it was saved "
                                             "as it is, without looking for the files it names.")
                     .arg(sheet)
                     .arg(PxTextPictures::MaxSheetBytes);
    return lines.join(QLatin1Char('\n'));
}

void PxTestTextFiles::addName(const QUrl &name)
{
    const QString file = fileOf(name);
    if (!file.isEmpty())
        m_files.insert(QDir::cleanPath(name.path()), file);
}

// The files a sheet names: the pictures of its url() values and the sheets it imports,
// each read (once) for what it names in turn.
void PxTestTextFiles::addNamedBy(const QString &sheet)
{
    PxLengthBudget budget;
    PxStyleShape style(budget, PxTextShape::MaxFontSize, 1);
    style.sheet(sheet);
    for (const QString &address : qAsConst(style.addresses))
        addName(QUrl(address));
    for (const QString &address : qAsConst(style.imports)) {
        addName(QUrl(address));
        styleSheet(QUrl(address));
    }
}

void PxTestTextFiles::addText(const QString &text)
{
    if (!text.contains(QLatin1Char('<')))
        return;
    // Read as the programs show it: a linked sheet in place of its <link>, then the text
    // shape rule and Qt's reading of what it wrote, measured before anything lays it out
    // (PxTextGate). The files the shown document names are the text's, and so are those
    // the rule or a bound left out: the text still names them, and an edit that brings
    // them back finds them.
    QList<QUrl> sheets;
    const QString shown = PxLinkedSheets::inlined(text, [this, &sheets](const QUrl &sheet) {
        sheets.append(sheet);
        return styleSheet(sheet);
    });
    NamingDocument document;
    PxTextShape::Result shaped;
    PxTextGate::read(&document, shown, &shaped);
    for (const QUrl &name : qAsConst(sheets))
        addName(name);
    for (const QUrl &name : qAsConst(document.named))
        addName(name);
    for (const QString &picture : picturesOf(document))
        addName(QUrl(picture));
    for (const QString &source : qAsConst(shaped.sources))
        addName(QUrl(source));
    for (const QString &sheet : qAsConst(shaped.imports)) {
        addName(QUrl(sheet));
        styleSheet(QUrl(sheet));
    }
}

#include "pxtesttextfiles.h"

#include <QCoreApplication>
#include <QDir>

#include "pxlengthbudget.h"
#include "pxlinkedsheets.h"
#include "pxstyleshape.h"
#include "pxtextpictures.h"
#include "pxtextshape.h"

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
    // Read as the programs read it: a linked sheet in place of its <link>, then the text
    // shape rule, which tells every picture the text names, those it leaves out too.
    QList<QUrl> sheets;
    const QString shown = PxLinkedSheets::inlined(text, [this, &sheets](const QUrl &sheet) {
        sheets.append(sheet);
        return styleSheet(sheet);
    });
    const PxTextShape::Result shaped = PxTextShape::shape(shown);
    for (const QUrl &name : qAsConst(sheets))
        addName(name);
    for (const QString &source : shaped.sources)
        addName(QUrl(source));
    for (const QString &sheet : shaped.imports) {
        addName(QUrl(sheet));
        styleSheet(QUrl(sheet));
    }
}

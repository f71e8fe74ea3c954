#include "pxtesttextfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include "pxlinkedsheets.h"
#include "pxtextpictures.h"

namespace {
// A document that notes every resource its text asks for while it is read, and opens
// nothing but the style sheets of the test's folder: what they name is asked for too.
class NamingDocument : public QTextDocument
{
public:
    explicit NamingDocument(PxTestTextFiles *files)
        : m_files(files)
    {
    }

    QList<QUrl> named;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        named.append(name);
        if (type == QTextDocument::StyleSheetResource)
            return m_files->styleSheet(name);
        // Not null: Qt would otherwise look for the name itself.
        return QByteArray("");
    }

private:
    PxTestTextFiles *m_files;
};
}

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
    const QString folder = m_folder;
    return PxTextPictures([folder] { return folder; }).fileInFolder(name);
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
    return how == PxTextPictures::FileReadWhole ? QString::fromUtf8(bytes) : QLatin1String("");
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

void PxTestTextFiles::addText(const QString &text)
{
    if (!text.contains(QLatin1Char('<')))
        return;
    NamingDocument document(this);
    // Read as the programs show it: a linked sheet is read in place of its <link>, which Qt
    // would otherwise take as hiding the rest of the text, pictures included.
    const QString shown = PxLinkedSheets::inlined(text, [this, &document](const QUrl &sheet) {
        document.named.append(sheet);
        return styleSheet(sheet);
    });
    document.setHtml(shown);
    for (const QUrl &name : qAsConst(document.named))
        addName(name);
    // A picture is asked for only when it is drawn: its name stays in the text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            if (format.isValid())
                addName(QUrl(format.name()));
        }
    }
}

#include "pxtextpictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QThread>
#include "pxpicturejob.h"
#include "pxpicturereader.h"
#include "pxxmlreadrules.h"

namespace {

// The colour a picture still being decoded shows, as the page pictures' placeholders do.
const QRgb PendingColour = 0xfff2f1f6;

bool onMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// A name that can only stand for a file of the lesson's folder.
bool isPlainRelative(const QUrl &name)
{
    const QString path = name.path();
    return name.isRelative() && name.host().isEmpty() && !path.isEmpty() && !QDir::isAbsolutePath(path)
           && !path.startsWith(QLatin1Char('/'));
}

bool isDataAddress(const QUrl &name)
{
    return name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
}

// The bytes of a data: address: "data:[<media type>][;base64],<data>".
QByteArray dataOf(const QUrl &name)
{
    const QByteArray encoded = name.toEncoded(QUrl::RemoveScheme);
    const int comma = encoded.indexOf(',');
    if (comma < 0)
        return QByteArray();
    const QByteArray header = QByteArray::fromPercentEncoding(encoded.left(comma)).trimmed().toLower();
    const QByteArray payload = QByteArray::fromPercentEncoding(encoded.mid(comma + 1));
    return header.endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
}

// Pictures go to the text as pixmaps on the main thread and as images elsewhere, as Qt's
// own loader gives them.
QVariant pictureValue(const QImage &image)
{
    if (onMainThread())
        return QPixmap::fromImage(image);
    return image;
}

qint64 pixelCount(const QSize &size)
{
    return qint64(size.width()) * qint64(size.height());
}

PxTextPictures::SheetShape sheetShape = nullptr;

// Keys of waiting drawings made in this process.
quint64 keysMade = 0;

QString waitingKey(const QTextDocument *document, const QUrl &name)
{
    ++keysMade;
    return QString::number(quintptr(document), 16) + QLatin1Char(' ') + name.toString();
}

// What stands for a picture not decoded yet.
QImage blankOf(const QSize &size)
{
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(PendingColour);
    return blank;
}

} // namespace

PxTextPictures::PxTextPictures(std::function<QString()> folder)
    : m_folder(std::move(folder))
{
}

QImage PxTextPictures::missingPicture()
{
    // Qt's own sign of a missing picture where the application carries it.
    QImage picture(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    if (!picture.isNull())
        return picture;
    picture = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(0x83, 0x7f, 0xa4));
    painter.setBrush(QColor(PendingColour));
    painter.drawRect(2, 1, 11, 13);
    painter.drawLine(5, 5, 10, 10);
    painter.drawLine(10, 5, 5, 10);
    return picture;
}

void PxTextPictures::setSheetShape(SheetShape shape)
{
    sheetShape = shape;
}

bool PxTextPictures::takeWait()
{
    const bool waited = m_waitsForFolder;
    m_waitsForFolder = false;
    return waited;
}

QString PxTextPictures::fileInFolder(const QUrl &name) const
{
    return fileIn(name, m_folder ? m_folder() : QString());
}

QString PxTextPictures::fileIn(const QUrl &name, const QString &folder)
{
    // Only a plain relative path: no scheme, no host, not rooted.
    if (!isPlainRelative(name) || folder.isEmpty())
        return QString();
    const QString relative = name.path();
    // Names are resolved without opening anything; the file itself, links followed, must
    // lie inside the folder.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return QString();
    const QString inside = root + QLatin1Char('/');
    const QString candidate = QDir::cleanPath(inside + relative);
    if (!candidate.startsWith(inside))
        return QString();
    const QFileInfo info(candidate);
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !real.startsWith(inside) || !QFileInfo(real).isFile())
        return QString();
    return real;
}

QVariant PxTextPictures::load(QTextDocument *document, int type, const QUrl &name)
{
    const bool data = isDataAddress(name);
    const QByteArray bytes = data ? dataOf(name) : QByteArray();
    const QString folder = data || !m_folder ? QString() : m_folder();
    const QString file = data ? QString() : fileIn(name, folder);
    // Asked for before the item is on a lesson: not kept, so that it is asked for again.
    const bool placeless = !data && folder.isEmpty() && isPlainRelative(name);
    m_waitsForFolder = m_waitsForFolder || placeless;
    QVariant resource;
    if (type == QTextDocument::ImageResource) {
        resource = loadPicture(document, name, file, bytes);
    } else if (data) {
        resource = type == QTextDocument::StyleSheetResource ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
    } else if (!file.isEmpty()) {
        QByteArray read;
        const FileRead how = readNamedFile(file, &read);
        if (how != FileUnreadable)
            ++m_filesRead;
        if (how == FileReadWhole)
            resource = type == QTextDocument::StyleSheetResource ? QVariant(QString::fromUtf8(read)) : QVariant(read);
    }
    // A linked sheet's lengths are bounded as the text's own <style> blocks are.
    if (type == QTextDocument::StyleSheetResource && resource.isValid() && sheetShape)
        resource = sheetShape(resource.toString(), document);
    if (resource.isValid() && document && !placeless)
        document->addResource(type, name, resource);
    return resource;
}

PxTextPictures::FileRead PxTextPictures::readNamedFile(const QString &file, QByteArray *bytes)
{
    bytes->clear();
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return FileUnreadable;
    // Its size tells at once; what is read stops past the bound all the same, for a file
    // that grows meanwhile or tells no size.
    const bool large = source.size() > MaxSheetBytes;
    QByteArray read = large ? QByteArray() : PxXmlReadRules::readBounded(&source, MaxSheetBytes);
    if (large || read.size() > MaxSheetBytes) {
        qCWarning(PxXmlReadRules::category()).noquote()
            << QStringLiteral("%1 not read for a text: it is larger than %2 bytes").arg(file).arg(MaxSheetBytes);
        return FileTooLarge;
    }
    *bytes = std::move(read);
    return FileReadWhole;
}

QVariant PxTextPictures::loadPicture(QTextDocument *document, const QUrl &name, const QString &file,
                                     const QByteArray &bytes)
{
    const QVariant missing = pictureValue(missingPicture());
    if (file.isEmpty() && bytes.isEmpty())
        return missing;
    const PxPictureReader::Plan plan = file.isEmpty() ? PxPictureReader::planData(bytes) : PxPictureReader::plan(file);
    const qint64 pixels = pixelCount(plan.decodedSize);
    if (plan.isRefused() || m_pixels + pixels > PxPictureReader::MaxPixels)
        return missing;
    m_pixels += pixels;
    if (!file.isEmpty())
        ++m_filesRead;
    if (m_hidden && plan.drawing && document && onMainThread()) {
        // A text laid out again while hidden asks again: the drawing waits once.
        const QString key = waitingKey(document, name);
        if (m_waitingKeys.contains(key)) {
            m_pixels -= pixels;
        } else {
            m_waitingKeys.insert(key);
            m_waiting.append({document, name, file, bytes, plan});
        }
        return pictureValue(blankOf(plan.decodedSize));
    }
    return decoded(document, name, file, bytes, plan);
}

QVariant PxTextPictures::decoded(QTextDocument *document, const QUrl &name, const QString &file,
                                 const QByteArray &bytes, const PxPictureReader::Plan &plan)
{
    if (plan.isQuick() || !onMainThread() || !document) {
        const QImage image = file.isEmpty() ? PxPictureReader::readData(bytes) : PxPictureReader::read(file);
        if (image.isNull()) {
            m_pixels -= pixelCount(plan.decodedSize);
            return pictureValue(missingPicture());
        }
        return pictureValue(image);
    }
    PxPictureJob *job = file.isEmpty() ? PxPictureJob::decodeData(bytes, QSize(), document)
                                       : PxPictureJob::decode(file, QSize(), document);
    QObject::connect(job, &PxPictureJob::finished, document, [document, job, name] {
        const QImage image = job->image();
        document->addResource(QTextDocument::ImageResource, name,
                              QPixmap::fromImage(image.isNull() ? missingPicture() : image));
        job->deleteLater();
        document->markContentsDirty(0, document->characterCount());
    });
    return pictureValue(blankOf(plan.decodedSize));
}

void PxTextPictures::show(QTextDocument *document)
{
    m_hidden = false;
    const QList<Waiting> waiting = m_waiting;
    m_waiting.clear();
    m_waitingKeys.clear();
    for (const Waiting &picture : waiting) {
        if (picture.document && picture.document == document)
            document->addResource(QTextDocument::ImageResource, picture.name,
                                  decoded(document, picture.name, picture.file, picture.bytes, picture.plan));
        else if (picture.document) // another text of the item, shown with it
            m_waiting.append(picture);
    }
    // Once for what still waits, after the pass over all of it.
    for (const Waiting &picture : qAsConst(m_waiting))
        m_waitingKeys.insert(waitingKey(picture.document, picture.name));
}

quint64 PxTextPictures::waitingKeysMade()
{
    return keysMade;
}

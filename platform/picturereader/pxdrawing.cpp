#include "pxdrawing.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSvgRenderer>
#include <zlib.h>
#include "pxxmlreadrules.h"

namespace {

const qint64 Piece = 64 * 1024;

// The text of a drawing as it streams from its source, inflated when compressed, kept as
// it goes by. It claims the size its source gives for it (PxDrawing::textSize), so that the
// XML rules measure it against the bounds of that size, and it ends rather than pass that
// size: a text longer than its source says, or a damaged compressed stream, is damaged.
class DrawingText : public QIODevice
{
public:
    DrawingText(QIODevice *source, qint64 claimed, bool compressed)
        : m_source(source), m_claimed(claimed), m_compressed(compressed)
    {
        if (m_compressed)
            m_damaged = inflateInit2(&m_z, 16 + MAX_WBITS) != Z_OK;
        m_inflating = m_compressed && !m_damaged;
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    ~DrawingText() override
    {
        if (m_inflating)
            inflateEnd(&m_z);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_claimed; }

    const QByteArray &kept() const { return m_kept; }
    bool damaged() const { return m_damaged; }

    // Reads what is left of the text, keeping it.
    void drain()
    {
        char buffer[Piece];
        while (read(buffer, Piece) > 0) {
        }
    }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        if (m_damaged)
            return -1;
        const qint64 room = m_claimed - m_kept.size();
        const qint64 wanted = qMin(qMin(most, room + 1), Piece);
        const qint64 n = m_compressed ? inflated(data, wanted) : m_source->read(data, wanted);
        if (n <= 0)
            return n == 0 && !m_damaged ? 0 : -1;
        if (n > room) {
            m_damaged = true;
            return -1;
        }
        m_kept.append(data, int(n));
        return n;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Up to most bytes of the inflated text into data; 0 at the stream's end.
    qint64 inflated(char *data, qint64 most)
    {
        m_z.next_out = reinterpret_cast<Bytef *>(data);
        m_z.avail_out = uInt(most);
        while (m_z.avail_out == uInt(most) && !m_ended) {
            if (m_z.avail_in == 0) {
                m_in = m_source->read(Piece);
                if (m_in.isEmpty()) {
                    m_damaged = true; // the stream stops before its end
                    return -1;
                }
                m_z.next_in = reinterpret_cast<Bytef *>(m_in.data());
                m_z.avail_in = uInt(m_in.size());
            }
            const int status = inflate(&m_z, Z_NO_FLUSH);
            m_ended = status == Z_STREAM_END;
            if (!m_ended && status != Z_OK) {
                m_damaged = true;
                return -1;
            }
        }
        return most - qint64(m_z.avail_out);
    }

    QIODevice *m_source;
    qint64 m_claimed;
    bool m_compressed;
    bool m_inflating = false;
    bool m_damaged = false;
    bool m_ended = false;
    z_stream m_z = {};
    QByteArray m_in;
    QByteArray m_kept;
};

// The size a drawing's outermost element gives it, told by its start tag as the XML
// rules measured it: Qt's renderer reads that element alone, as a text of its own
// ("<svg .../>"), in its one parse of it; invalid when the tag is not known or leaves the
// size to what it holds. The tag is no larger than the rules let it be in its drawing,
// and comes from a drawing whose document type declares nothing that could change it.
QSize sizeOfTag(QString tag)
{
    if (tag.endsWith(QLatin1Char('/')))
        tag.chop(1);
    if (tag.isEmpty())
        return QSize();
    const QByteArray root = "<" + tag.toUtf8() + "/>";
    QBuffer buffer;
    buffer.setData(root);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    const QSize size = reader.size();
    return size.isEmpty() ? QSize() : size;
}

QAtomicInt readCount;
QAtomicInt passedCount;
thread_local int readHereCount = 0;

// The words the SVG items have always logged a picture they do not draw with.
void warn(const QString &origin, const QString &what)
{
    qCWarning(PxXmlReadRules::category()).noquote() << QStringLiteral("SVG picture not drawn: %1 %2").arg(origin, what);
}

QString whyEmpty(const PxXmlRefusal &why)
{
    return why.isNull() ? QStringLiteral("its compressed text is damaged") : why.text();
}

} // namespace

bool PxDrawing::isCompressed(const QByteArray &head)
{
    return head.startsWith("\x1f\x8b");
}

qint64 PxDrawing::textSize(QIODevice *device)
{
    const qint64 start = device->pos();
    const qint64 bytes = device->size() - start;
    if (!isCompressed(device->peek(2)))
        return bytes;
    // A gzip stream ends with the size of its text, modulo 2^32, little-endian.
    if (bytes < 18 || !device->seek(device->size() - 4))
        return 0;
    const QByteArray tail = device->read(4);
    device->seek(start);
    if (tail.size() != 4)
        return 0;
    return qint64(quint8(tail.at(0))) | qint64(quint8(tail.at(1))) << 8 | qint64(quint8(tail.at(2))) << 16
           | qint64(quint8(tail.at(3))) << 24;
}

qint64 PxDrawing::textSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return textSize(&buffer);
}

QSize PxDrawing::rootSize(QIODevice *device)
{
    const qint64 start = device->pos();
    QByteArray head;
    {
        DrawingText text(device, qMin(textSize(device), HeadBytes), isCompressed(device->peek(2)));
        text.drain();
        head = text.kept();
    }
    device->seek(start);
    QBuffer buffer;
    buffer.setData(head);
    buffer.open(QIODevice::ReadOnly);
    return sizeOfTag(PxXmlReadRules::outermostTag(&buffer));
}

QByteArray PxDrawing::read(QIODevice *device, qint64 most, PxXmlRefusal *why, QSize *rootSize)
{
    readCount.fetchAndAddRelaxed(1);
    ++readHereCount;
    QString tag;
    const QByteArray text = measured(device, most, why, rootSize ? &tag : nullptr);
    if (rootSize)
        *rootSize = sizeOfTag(tag);
    if (!text.isEmpty())
        passedCount.fetchAndAddRelaxed(1);
    return text;
}

int PxDrawing::textsRead()
{
    return readCount.loadRelaxed();
}

int PxDrawing::textsReadHere()
{
    return readHereCount;
}

int PxDrawing::textsPassed()
{
    return passedCount.loadRelaxed();
}

QByteArray PxDrawing::measured(QIODevice *device, qint64 most, PxXmlRefusal *why, QString *tag)
{
    *why = PxXmlRefusal();
    if (device->isSequential()) {
        QBuffer whole;
        whole.setData(PxXmlReadRules::readBounded(device, most));
        whole.open(QIODevice::ReadOnly);
        return measured(&whole, most, why, tag);
    }
    const qint64 size = textSize(device);
    if (size > most) {
        *why = PxXmlRefusal(PxXmlRefusal::TooLarge, most);
        return QByteArray();
    }
    DrawingText text(device, size, isCompressed(device->peek(2)));
    PxXmlRefusal refusal;
    const PxXmlStreamTree::Result result =
        PxXmlReadRules::readStartTags(&text, 1, [](const QString &) { return true; }, &refusal, tag);
    if (result == PxXmlStreamTree::Refused && !text.damaged()) {
        *why = refusal;
        return QByteArray();
    }
    text.drain();
    if (text.damaged())
        return QByteArray();
    if (result == PxXmlStreamTree::Built)
        return text.kept();
    // The stream reader stopped: a document type that declares entities, a text it cannot
    // read, an encoding the measure cannot follow. It is measured whole, as a parser that
    // expands its entities reads it.
    *why = PxXmlReadRules::refusalOfDecoded(text.kept());
    return why->isNull() ? text.kept() : QByteArray();
}

QByteArray PxDrawing::readData(const QByteArray &bytes, qint64 most, PxXmlRefusal *why)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, most, why);
}

QByteArray PxDrawing::readFile(const QString &path, qint64 most, PxXmlRefusal *why)
{
    *why = PxXmlRefusal();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return read(&file, most, why);
}

QByteArray PxDrawing::drawableData(const QByteArray &bytes, const QString &origin, qint64 most)
{
    PxXmlRefusal why;
    const QByteArray text = readData(bytes, most, &why);
    if (text.isEmpty() && !bytes.isEmpty())
        warn(origin, whyEmpty(why));
    return text;
}

QByteArray PxDrawing::drawableFile(const QString &path, qint64 most)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    PxXmlRefusal why;
    const QByteArray text = read(&file, most, &why);
    if (text.isEmpty() && file.size() > 0)
        warn(path, whyEmpty(why));
    return text;
}

bool PxDrawing::load(QSvgRenderer *renderer, QIODevice *device, const QString &origin, qint64 most)
{
    PxXmlRefusal why;
    const QByteArray text = read(device, most, &why);
    if (text.isEmpty()) {
        warn(origin, whyEmpty(why));
        renderer->load(QByteArray());
        return false;
    }
    if (!renderer->load(text))
        warn(origin, QStringLiteral("the renderer cannot read it"));
    return renderer->isValid();
}

bool PxDrawing::load(QSvgRenderer *renderer, const QString &path, qint64 most)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        renderer->load(QByteArray());
        return false;
    }
    return load(renderer, &file, path, most);
}

bool PxDrawing::loadData(QSvgRenderer *renderer, const QByteArray &bytes, const QString &origin, qint64 most)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return load(renderer, &buffer, origin, most);
}

QString PxDrawing::refusalText(const PxXmlRefusal &why)
{
    if (why.isNull())
        return tr("The drawing is damaged.");
    return tr("The drawing was not read: %1.").arg(why.userText());
}

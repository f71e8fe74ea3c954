#include "pxxmlshapefilter.h"

#include <QTextCodec>

PxXmlShapeFilter::PxXmlShapeFilter(QIODevice *source, const PxXmlReadRules::Bounds &bounds)
    : m_source(source), m_shape(bounds)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

PxXmlShapeFilter::~PxXmlShapeFilter() = default;

PxXmlRefusal PxXmlShapeFilter::measure(QIODevice *source, const PxXmlReadRules::Bounds &bounds, bool *unsure)
{
    PxXmlShapeFilter filter(source, bounds);
    char buffer[Piece];
    while (filter.read(buffer, Piece) > 0) {
    }
    if (unsure)
        *unsure = filter.isUnsure();
    return filter.refusal();
}

qint64 PxXmlShapeFilter::readData(char *data, qint64 most)
{
    while (m_pending.isEmpty()) {
        if (!fill())
            return -1;
    }
    const qint64 n = qMin<qint64>(most, m_pending.size() - m_pendingAt);
    memcpy(data, m_pending.constData() + m_pendingAt, size_t(n));
    m_pendingAt += int(n);
    if (m_pendingAt >= m_pending.size()) {
        m_pending.clear();
        m_pendingAt = 0;
    }
    return n;
}

// The next piece of the source, measured, into m_pending (which stays empty while the
// encoding is not yet known); false at the source's end or a stop.
bool PxXmlShapeFilter::fill()
{
    if (m_ended || stopped())
        return false;
    QByteArray bytes = m_source->read(Piece);
    if (bytes.isEmpty()) {
        m_ended = true;
        if (m_decoder || m_head.isEmpty()) {
            m_shape.finish();
            return false;
        }
        bytes = m_head;
    } else if (!m_decoder) {
        m_head += bytes;
        if (!choose())
            return !m_unsure;
        bytes = m_head;
    }
    m_head.clear();
    if (!m_decoder && !choose())
        return false;
    const QString chars = m_decoder->toUnicode(bytes);
    if (!m_shape.take(chars.constData(), chars.size()) || (m_ended && !m_shape.finish()))
        return false;
    m_pending = bytes;
    m_pendingAt = 0;
    return true;
}

// The stream reader's encoding: by a byte order mark or the first bytes, then by the
// declaration, which must not change how the characters before it are read. False while
// more bytes are needed (or, with m_unsure, when it cannot be followed).
bool PxXmlShapeFilter::choose()
{
    const bool last = m_ended || m_head.size() >= Piece;
    if (m_head.size() < 4 && !last)
        return false;
    QTextCodec *codec = QTextCodec::codecForMib(mibByFirstBytes());
    if (!codec)
        return unsure();
    const QString head = codec->toUnicode(m_head);
    const int start = head.startsWith(QChar(0xfeff)) ? 1 : 0;
    if (head.midRef(start, 5) == QLatin1String("<?xml")
        || (QStringLiteral("<?xml").startsWith(head.mid(start)) && !last)) {
        const int end = head.indexOf(QLatin1String("?>"));
        if (end < 0)
            return last ? unsure() : false;
        QTextCodec *named = QTextCodec::codecForName(declaredEncoding(head.left(end)));
        // An encoding the stream reader does not know stops it at the declaration.
        if (named && named != codec) {
            const QByteArray declaration = codec->fromUnicode(head.left(end + 2));
            if (named->toUnicode(declaration) != head.left(end + 2))
                return unsure();
            codec = named;
        }
    }
    m_decoder.reset(codec->makeDecoder());
    return true;
}

bool PxXmlShapeFilter::unsure()
{
    m_unsure = true;
    return false;
}

int PxXmlShapeFilter::mibByFirstBytes() const
{
    const uchar c1 = uchar(m_head.at(0));
    const uchar c2 = m_head.size() > 1 ? uchar(m_head.at(1)) : 0;
    const uchar c3 = m_head.size() > 2 ? uchar(m_head.at(2)) : 1;
    const uchar c4 = m_head.size() > 3 ? uchar(m_head.at(3)) : 1;
    if ((c1 == 0 && c2 == 0 && c3 == 0xfe && c4 == 0xff) || (c1 == 0xff && c2 == 0xfe && c3 == 0 && c4 == 0))
        return 1017; // UTF-32 with a byte order mark
    if (c1 == 0x3c && c2 == 0 && c3 == 0 && c4 == 0)
        return 1019; // UTF-32LE
    if (c1 == 0 && c2 == 0 && c3 == 0 && c4 == 0x3c)
        return 1018; // UTF-32BE
    if ((c1 == 0xfe && c2 == 0xff) || (c1 == 0xff && c2 == 0xfe))
        return 1015; // UTF-16 with a byte order mark
    if (c1 == 0x3c && c2 == 0)
        return 1014; // UTF-16LE
    if (c1 == 0 && c2 == 0x3c)
        return 1013; // UTF-16BE
    return 106; // UTF-8
}

// The encoding the declaration names, if any.
QByteArray PxXmlShapeFilter::declaredEncoding(const QString &declaration)
{
    const int at = declaration.indexOf(QLatin1String("encoding"));
    if (at < 0)
        return QByteArray();
    int i = at + 8;
    while (i < declaration.size() && (declaration.at(i).isSpace() || declaration.at(i) == QLatin1Char('=')))
        ++i;
    if (i >= declaration.size() || (declaration.at(i) != QLatin1Char('"') && declaration.at(i) != QLatin1Char('\'')))
        return QByteArray();
    const int close = declaration.indexOf(declaration.at(i), i + 1);
    return close < 0 ? QByteArray() : declaration.mid(i + 1, close - i - 1).toLatin1();
}

#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QScopedPointer>
#include <QTextDecoder>
#include "pxxmlreadrules_export.h"
#include "pxxmlshape.h"

// The bytes of another device, passed on only while their text keeps the bounds
// (PxXmlShape): a parser reading through the filter never gets the piece of the text
// that crosses one, but an early end of the text. The characters are measured as the
// stream reader decodes them: its choice of encoding by the first bytes, then by the
// declaration. A text whose declaration would make the stream reader read the characters
// before it otherwise is stopped as unsure: the caller reads it another way.
class PXXMLREADRULES_EXPORT PxXmlShapeFilter : public QIODevice
{
public:
    PxXmlShapeFilter(QIODevice *source, const PxXmlReadRules::Bounds &bounds);
    ~PxXmlShapeFilter() override;

    bool isSequential() const override { return true; }

    // Why the bytes stopped; null while they keep the bounds.
    PxXmlRefusal refusal() const { return m_shape.refusal(); }
    // The encoding could not be followed: the bytes stopped, nothing was refused.
    bool isUnsure() const { return m_unsure; }
    // The filter stopped the bytes before their end.
    bool stopped() const { return m_unsure || !m_shape.refusal().isNull(); }
    // The document type of the bytes passed on opens an internal subset.
    bool declaresItsOwn() const { return m_shape.declaresItsOwn(); }
    // The outermost element's start tag, once measured (PxXmlShape::outermostTag).
    QString outermostTag() const { return m_shape.outermostTag(); }

    // Reads source to its end through a filter; the refusal, if any.
    static PxXmlRefusal measure(QIODevice *source, const PxXmlReadRules::Bounds &bounds, bool *unsure = nullptr);

protected:
    qint64 readData(char *data, qint64 most) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    static const int Piece = 64 * 1024;

    bool fill();
    bool choose();
    bool unsure();
    int mibByFirstBytes() const;
    static QByteArray declaredEncoding(const QString &declaration);

    QIODevice *m_source;
    PxXmlShape m_shape;
    QScopedPointer<QTextDecoder> m_decoder;
    QByteArray m_head; // the first bytes, kept until the encoding is chosen
    QByteArray m_pending;
    int m_pendingAt = 0;
    bool m_ended = false;
    bool m_unsure = false;
};

#include "qtmmldocument.h"

#include <QDomDocument>
#include <QPainter>
#include <QPicture>
#include <QtMath>
#include <qwt_mathml_text_engine.h>

namespace {
// The engine lays every formula out at this size whatever font it is given;
// other sizes are reached by scaling the painter.
const int EngineBasePointSize = 16;
// Fraction bars and the bars over roots come out of the engine in the wrong
// coordinates; drawing the formula this far from the painter's origin keeps
// such strays off the target instead of across the formula.
const qreal StrayOffset = 1.0e5;
}

QtMmlDocument::QtMmlDocument()
    : m_engine(new QwtMathMLTextEngine)
{
}

QtMmlDocument::~QtMmlDocument() = default;

void QtMmlDocument::clear()
{
    m_content.clear();
    m_layoutSize = QSizeF();
}

bool QtMmlDocument::setContent(const QString &text, QString *errorMsg, int *errorLine, int *errorColumn)
{
    clear();
    QDomDocument dom;
    QString message;
    int line = 0;
    int column = 0;
    bool parsed = dom.setContent(text, false, &message, &line, &column);
    if (parsed) {
        m_layoutSize = m_engine->textSize(QFont(), 0, text);
        // The engine gives no size for markup it refuses, such as an unknown entity.
        parsed = !m_layoutSize.isEmpty() || dom.documentElement().firstChildElement().isNull();
        if (!parsed) {
            message = QStringLiteral("unknown entity or element");
            line = column = 0;
        }
    }
    if (!parsed) {
        m_layoutSize = QSizeF();
        if (errorMsg)
            *errorMsg = message;
        if (errorLine)
            *errorLine = line;
        if (errorColumn)
            *errorColumn = column;
        return false;
    }
    m_content = text;
    return true;
}

QString QtMmlDocument::content() const
{
    return m_content;
}

int QtMmlDocument::baseFontPointSize() const
{
    return m_baseFontPointSize;
}

void QtMmlDocument::setBaseFontPointSize(int size)
{
    m_baseFontPointSize = size;
}

QSize QtMmlDocument::size() const
{
    if (m_layoutSize.isEmpty())
        return QSize();
    return QSize(qCeil(m_layoutSize.width() * scale()), qCeil(m_layoutSize.height() * scale()));
}

void QtMmlDocument::paint(QPainter *painter, const QPoint &pos) const
{
    if (m_layoutSize.isEmpty() || !painter)
        return;
    const QPicture picture = record();
    painter->save();
    painter->translate(pos);
    painter->scale(scale(), scale());
    painter->translate(-StrayOffset, -StrayOffset);
    // A picture replays scaled to the device's resolution; the layout is in pixels already.
    const qreal resolution = qreal(painter->device()->logicalDpiX()) / picture.logicalDpiX();
    painter->scale(1 / resolution, 1 / resolution);
    painter->setPen(Qt::black); // a picture keeps no state its recorder began with
    painter->drawPicture(0, 0, picture);
    painter->restore();
}

// The engine places root signs through the view transform, which a picture
// records as plain transforms that then follow the target painter's scaling.
QPicture QtMmlDocument::record() const
{
    QPicture picture;
    QPainter recorder(&picture);
    QFont font = recorder.font();
    font.setPointSize(EngineBasePointSize);
    recorder.setFont(font);
    m_engine->draw(&recorder, QRectF(QPointF(StrayOffset, StrayOffset), m_layoutSize),
                   Qt::AlignLeft | Qt::AlignTop, m_content);
    recorder.end();
    return picture;
}

qreal QtMmlDocument::scale() const
{
    return qreal(m_baseFontPointSize) / EngineBasePointSize;
}

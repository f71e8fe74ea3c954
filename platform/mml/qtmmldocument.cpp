#include "qtmmldocument.h"

#include <QDomDocument>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <qwt_mathml_text_engine.h>

namespace {
// The engine lays every formula out at this size whatever font it is given;
// other sizes are reached by scaling the painter.
const int EngineBasePointSize = 16;
// Lines of fraction bars and roots come out of the engine in the wrong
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
    painter->save();
    painter->translate(pos);
    painter->scale(scale(), scale());
    painter->translate(-StrayOffset, -StrayOffset);
    // The layout was measured for the screen; the glyphs are drawn for the device.
    // A fresh font: a copy of the painter's one already carries the device's resolution.
    const QFont probe(painter->font().family(), EngineBasePointSize);
    const qreal screenHeight = QFontMetricsF(probe).height();
    const qreal deviceHeight = QFontMetricsF(probe, painter->device()).height();
    QFont font = painter->font();
    font.setPointSize(qMax(1, qRound(EngineBasePointSize * screenHeight / deviceHeight)));
    painter->setFont(font);
    painter->setPen(Qt::black);
    m_engine->draw(painter, QRectF(QPointF(StrayOffset, StrayOffset), m_layoutSize),
                   Qt::AlignLeft | Qt::AlignTop, m_content);
    painter->restore();
}

qreal QtMmlDocument::scale() const
{
    return qreal(m_baseFontPointSize) / EngineBasePointSize;
}

#include "qtmmldirectlayout.h"

#include <QDomDocument>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include "qtmmlentitytable.h"

#ifdef QTMML_ENGINE_DOCUMENT
// The engine's document classes as Qwt 6.1.4 builds them: exported from its
// library but left out of its installed headers. Only what is called here is
// declared; the build checks the library's version and that these link.
class QwtMmlNode;

class QwtMmlDocument
{
public:
    void clear();
    QwtMmlNode *domToMml(const QDomNode &node, bool *ok, QString *errorMsg);
    bool insertChild(QwtMmlNode *parent, QwtMmlNode *node, QString *errorMsg);
    void layout();
};

class QwtMathMLDocument
{
public:
    QwtMathMLDocument();
    ~QwtMathMLDocument();
    void setBaseFontPointSize(int size);
    QSize size() const;
    void paint(QPainter *painter, const QPoint &pos) const;

    QwtMmlDocument *engineDocument() const { return m_document; }

private:
    QwtMmlDocument *m_document; // the public class's one member
};
#endif

void QtMmlDirectLayout::Deleter::operator()(QwtMathMLDocument *document) const
{
#ifdef QTMML_ENGINE_DOCUMENT
    delete document;
#else
    Q_UNUSED(document)
#endif
}

QtMmlDirectLayout::QtMmlDirectLayout()
{
#ifdef QTMML_ENGINE_DOCUMENT
    m_document.reset(new QwtMathMLDocument);
#endif
}

QtMmlDirectLayout::~QtMmlDirectLayout() = default;

bool QtMmlDirectLayout::available()
{
#ifdef QTMML_ENGINE_DOCUMENT
    return true;
#else
    return false;
#endif
}

// The steps of the engine's own content setting, on a text whose references are
// already expanded, so the engine sees the tree its own parse would give.
bool QtMmlDirectLayout::setContent(const QString &marked, int basePointSize)
{
    m_size = QSizeF();
#ifdef QTMML_ENGINE_DOCUMENT
    QString resolved;
    if (!m_document || !m_document->engineDocument() || !QtMmlEntityTable::resolve(marked, &resolved))
        return false;
    QDomDocument dom;
    if (!dom.setContent(QStringLiteral("<?xml version=\"2.0\"?>\n") + resolved, false))
        return false;
    QwtMmlDocument *engine = m_document->engineDocument();
    engine->clear();
    bool ok = false;
    QString message;
    QwtMmlNode *root = engine->domToMml(dom, &ok, &message);
    if (!ok || !root)
        return false;
    engine->insertChild(nullptr, root, nullptr);
    engine->layout();
    m_document->setBaseFontPointSize(basePointSize);
    m_size = QSizeF(m_document->size());
    return true;
#else
    Q_UNUSED(marked)
    Q_UNUSED(basePointSize)
    return false;
#endif
}

QSizeF QtMmlDirectLayout::size() const
{
    return m_size;
}

void QtMmlDirectLayout::draw(QPainter *painter, const QPointF &pos) const
{
#ifdef QTMML_ENGINE_DOCUMENT
    if (m_size.isNull())
        return;
    m_document->setBaseFontPointSize(painter->font().pointSize());
    m_document->paint(painter, pos.toPoint());
#else
    Q_UNUSED(painter)
    Q_UNUSED(pos)
#endif
}

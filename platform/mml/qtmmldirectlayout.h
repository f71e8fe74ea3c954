#pragma once

#include <QSizeF>
#include <memory>

class QPainter;
class QPointF;
class QString;
class QwtMathMLDocument;

// Lays a formula out once with the MathML engine's own document class and
// paints that layout as often as asked. The engine's text-engine front end
// parses its whole entity table (about 2,000 declarations) in front of every
// formula, on every size query and every drawing; here the named references are
// resolved from the same table beforehand and the engine gets the parsed text.
class QtMmlDirectLayout
{
public:
    QtMmlDirectLayout();
    ~QtMmlDirectLayout();

    // False when this build cannot reach the engine's document class.
    static bool available();

    // Lays marked (a well-formed formula) out at the engine's base size;
    // false when the text needs the front end (see QtMmlEntityTable::resolve)
    // or the engine refuses it.
    bool setContent(const QString &marked, int basePointSize);
    QSizeF size() const;
    // Draws like the front end's draw with the layout's top-left corner at pos.
    void draw(QPainter *painter, const QPointF &pos) const;

private:
    struct Deleter {
        void operator()(QwtMathMLDocument *document) const;
    };
    std::unique_ptr<QwtMathMLDocument, Deleter> m_document;
    QSizeF m_size;
};

#pragma once

#include <QStringList>
#include <QVector>
#include "pxtesttextlabel.h"
#include "pxtesttoolslib_export.h"

// A word-wrapped label of a bounded height for a test's text that shows only the lines
// it has whole room for: a plain text too long for it ends, on its last whole line, in
// an ellipsis instead of a line cut through at the label's bottom edge; so does a
// formatted one. A right-to-left paragraph stands at the right, as in a text box.
// Unwrapped labels are drawn as any test text label.
class PXTESTTOOLSLIB_EXPORT PxWholeLinesLabel : public PxTestTextLabel
{
    Q_OBJECT
public:
    explicit PxWholeLinesLabel(QWidget *parent = nullptr);

    // The lines as drawn, top to bottom, for the label's present size.
    QStringList shownLines() const;
    // No more than the label's maximum height: what does not fit there is
    // elided, never cut.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line {
        QString text;
        qreal top;
        qreal height;
        bool rightToLeft; // of its paragraph, as a text box reads it from the first strong letter
    };
    QVector<Line> layoutLines() const;
    bool drawsItself() const;
    QRect textRoom() const;
};

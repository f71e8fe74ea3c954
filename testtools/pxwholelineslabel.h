#pragma once

#include <QLabel>
#include <QStringList>
#include <QVector>
#include "pxtesttoolslib_export.h"

// A word-wrapped plain-text label of a bounded height that shows only the lines it
// has whole room for: a text too long for it ends, on its last whole line, in an
// ellipsis instead of a line cut through at the label's bottom edge. Rich text
// and unwrapped labels are drawn as any label.
class PXTESTTOOLSLIB_EXPORT PxWholeLinesLabel : public QLabel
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
    };
    QVector<Line> layoutLines() const;
    bool drawsItself() const;
    QRect textRoom() const;
};

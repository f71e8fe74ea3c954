#pragma once

#include <QString>

class QDomDocument;

// The engine draws fraction bars in the wrong coordinates. Each fraction is
// preceded by an invisible marker glyph whose drawn position tells where the
// fraction lies, so its bar can be drawn where it belongs.
class QtMmlFractionMarks
{
public:
    // The text with a marker before every fraction that has a bar; dom is the
    // same text, already parsed.
    static QString insert(const QString &text, const QDomDocument &dom);
    static QString markerText();

private:
    static int skipMarkup(const QString &text, int from);
    static int tagEnd(const QString &text, int from);
};

#pragma once

class QString;

// The named entities of the MathML engine: name and replacement text, a
// character reference for each.
class QtMmlEntityTable
{
public:
    static int count();
    static const char *name(int index);
    // Null when the engine does not declare the name.
    static const char *value(const char *name);
    static const char *value(const QString &name);
    // The text with each named reference replaced as the engine's declarations
    // would expand it; false when that cannot be done by replacing text.
    static bool resolve(const QString &text, QString *resolved);
};

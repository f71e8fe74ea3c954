#pragma once

#include <QString>
#include <QStringView>
#include "pxformattedtextlib_export.h"

// The pieces of reading formatted text markup that every reader of it shares: the end of a
// comment, of a style or script element's contents, and an attribute's value, quoted or
// not. Each reads forward from a place and never back, so a reader built on them stays
// linear in the markup's length.
class PXFORMATTEDTEXTLIB_EXPORT PxMarkupScan
{
public:
    // Where an attribute's value lies: from and to of the value itself (inside its quotes),
    // next just past it.
    struct Value
    {
        int from = 0;
        int to = 0;
        int next = 0;
    };

    // Just past the first what at or after from; the end of in when there is none.
    static int after(QStringView in, QLatin1String what, int from);
    // Whether a comment ("<!--") starts at from.
    static bool isComment(QStringView in, int from);
    // Just past the end of the comment that starts at from; the end of in when it is open.
    static int commentEnd(QStringView in, int from);
    // Where the contents of the element name (style, script) that start at from end: at
    // the first "</name", in any case; the end of in when there is none.
    static int rawTextEnd(QStringView in, int from, QStringView name);
    // What follows an attribute's name that ends at *at: white space, '=', white space and
    // the value, in quotes (up to the same quote or the end of in) or up to white space or
    // '>'. True and *at past the value when there is one; false and *at past the white
    // space when no '=' follows.
    static bool value(QStringView in, int *at, Value *value);

private:
    static int skipSpace(QStringView in, int at);
};

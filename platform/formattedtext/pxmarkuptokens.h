#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include "pxformattedtextlib_export.h"

// The markup of a formatted text cut into its pieces as written (read as Qt reads it,
// PxMarkupTokenizer): texts, tags and what is neither (comments, declarations, the insides
// of style and script elements), each with where it lies in the markup. Elements are
// paired as Qt's reader pairs the usual ones: a closing tag closes the nearest open element
// of its name and whatever was left open inside it. Linear in the markup's length.
class PXFORMATTEDTEXTLIB_EXPORT PxMarkupTokens
{
public:
    struct Token
    {
        enum Kind { Text, Open, Close, Empty, Other };
        Kind kind = Other;
        int from = 0;
        int to = 0;
        QString name;    // of a tag, in lower case
        int match = -1;  // of an opening or closing tag: the index of its partner
        int parent = -1; // the index of the innermost element open around the piece
    };

    explicit PxMarkupTokens(const QString &markup);

    const QVector<Token> &tokens() const { return m_tokens; }
    // The elements open around token index, outermost first.
    QVector<int> openAround(int index) const;
    // The characters of the markup a text token holds with the white space at its ends
    // left out: from and to of that part, equal when it is white space only.
    void trimmed(int index, int *from, int *to) const;
    // A tag name of an element that a paragraph break splits in two (p, div, li, ...).
    static bool isSplittable(const QString &name);

private:
    void add(Token token);
    void opened(const Token &tag);
    void closed(Token tag);

    QString m_markup;
    QVector<Token> m_tokens;
    QVector<int> m_open;                       // elements open, outermost first
    QHash<QString, QVector<int>> m_openByName; // the same by their names
};

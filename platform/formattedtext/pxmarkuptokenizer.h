#pragma once

#include <QString>
#include <QStringView>
#include <QVector>
#include "pxformattedtextlib_export.h"
#include "pxhtmlelements.h"

// The one reader of formatted text markup (Qt's rich-text HTML) into its pieces, read the
// way Qt's own HTML reader reads them: a tag opens at every '<' (blanks may follow it), its
// name is a word up to a blank, '>', "/>", '<' or '=' (in any case, quoted or with
// entities, as Qt takes it) and attributes are read only where a blank follows the name;
// a tag ends at the first '>' after what was read, "<!-" comments at the next "-->" (as
// Qt's reader takes them), other "<!" declarations at '>'. The contents of style and script elements are raw text up to the
// next tag (Qt reads no markup inside them but comments). Entities are read as Qt reads
// them. One pass, front to back: linear in the markup's length.
class PXFORMATTEDTEXTLIB_EXPORT PxMarkupTokenizer
{
public:
    struct Attribute
    {
        QString name;  // in lower case
        QString value; // entities read as Qt reads them
    };

    struct Token
    {
        enum Kind { Text, StartTag, EndTag, Comment, Declaration, RawText };
        Kind kind = Text;
        int from = 0;  // where the piece lies in the markup
        int to = 0;
        QString name;  // of a tag, in lower case; of raw text, its element's
        QVector<Attribute> attributes;
        bool selfClosing = false; // a '/' before the start tag's '>': Qt closes the element at once

        QString attribute(QStringView attributeName) const;
        // The last of its attributes of that name that reads as a whole number, as Qt takes
        // one (a span, a count); none where none does.
        int number(QStringView attributeName, int none) const;
    };

    explicit PxMarkupTokenizer(QStringView markup);

    // The next piece; false at the end of the markup.
    bool next(Token *token);
    // Every piece of markup.
    static QVector<Token> tokens(QStringView markup);

    // What is known of elements lives in PxHtmlElements.
    static bool isVoid(QStringView name) { return PxHtmlElements::isVoid(name); }
    static bool isRaw(QStringView name) { return PxHtmlElements::isRaw(name); }
    static bool isKnown(QStringView name) { return PxHtmlElements::isKnown(name); }
    // text with its entities read as Qt reads them.
    // A '&' at its end starts an entity only where the markup ends there (endsMarkup): Qt
    // reads an entity on into the tag that follows, where it finds none.
    static QString decoded(QStringView text, bool endsMarkup = true);
    // What Qt reads of a raw text piece of markup: its text without comments, entities read.
    static QString rawContents(QStringView markup, const Token &raw);
    // text written so that it reads back as itself: '<', '>', '&' and '"' as entities.
    static QString escaped(QStringView text);
    // The text of markup written again: its entities read (as decoded() reads them) and
    // escaped, a blank read from an entity written as one, since Qt's reader skips the
    // blanks written as they are after a comment, a tag's name or a preformatted element's
    // start, but never those read from an entity.
    static QString rewritten(QStringView text, bool endsMarkup = true);

private:
    QString word();
    QString entity();
    QVector<Attribute> attributes();
    void skipSpace();
    bool at(QChar c) const { return m_at < m_in.size() && m_in.at(m_at) == c; }
    void tag(Token *token);
    void rawText(Token *token);

    QStringView m_in;
    int m_at = 0;
    QString m_rawFor; // the element whose raw text comes next
    bool m_endsMarkup = true;
};

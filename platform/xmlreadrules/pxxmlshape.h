#pragma once

#include <QChar>
#include <QVector>
#include "pxxmlreadbounds.h"
#include "pxxmlrefusal.h"

// Measures the shape of an XML text as its characters go by, in pieces of any size:
// the attributes of each start tag, the length of each text, attribute value,
// comment, character section, instruction and document type, the children of each
// element and the nesting. A parser checks each attribute's name against the earlier
// ones of its element and takes each such piece into memory whole, so these bounds
// must hold before a parser sees the characters. The tokenizer knows just enough XML
// to count: where it is unsure it counts more, never less.
class PxXmlShape
{
public:
    explicit PxXmlShape(const PxXmlReadRules::Bounds &bounds) : m_bounds(bounds) { m_children.append(0); }

    // Takes the next characters of the text; false once a bound is crossed (refusal()
    // tells which), and for every later piece.
    bool take(const QChar *chars, qint64 count)
    {
        qint64 i = 0;
        while (i < count && m_refusal.isNull()) {
            if (m_state == Content)
                i = text(chars, i, count);
            if (i < count && m_refusal.isNull())
                step(chars[i++]);
        }
        return m_refusal.isNull();
    }

    PxXmlRefusal refusal() const { return m_refusal; }

private:
    enum State {
        Content,
        AfterLess,      // "<"
        AfterBang,      // "<!"
        BangDash,       // "<!-"
        BangBracket,    // "<![" up to "CDATA["
        StartTag,
        EndTag,
        Quoted,         // an attribute value
        Comment,
        CharacterData,
        Instruction,
        Declaration,    // "<!DOCTYPE ...>" or another "<!...>"
        DeclarationQuoted,
        Subset,         // the internal subset of a document type
        SubsetQuoted,
        SubsetComment,
        SubsetInstruction
    };

    // Runs through text up to the next "<", which it leaves for step().
    qint64 text(const QChar *chars, qint64 i, qint64 count)
    {
        qint64 end = i;
        while (end < count && chars[end] != QLatin1Char('<')) {
            m_textHasNode = m_textHasNode || !chars[end].isSpace();
            ++end;
        }
        m_length += end - i;
        if (m_length > m_bounds.maxTextChars)
            refuse(PxXmlRefusal::TextTooLong, m_bounds.maxTextChars);
        return end;
    }

    bool refuse(PxXmlRefusal::Kind kind, qint64 bound)
    {
        m_refusal = PxXmlRefusal(kind, bound);
        return false;
    }

    // One more character of the piece of text being read.
    bool grow()
    {
        return ++m_length <= m_bounds.maxTextChars || refuse(PxXmlRefusal::TextTooLong, m_bounds.maxTextChars);
    }

    // A node starts under the innermost open element.
    bool child()
    {
        return ++m_children.last() <= m_bounds.maxChildren
               || refuse(PxXmlRefusal::TooManyChildren, m_bounds.maxChildren);
    }

    void open()
    {
        if (m_children.size() > m_bounds.maxDepth)
            refuse(PxXmlRefusal::TooDeep, m_bounds.maxDepth);
        else
            m_children.append(0);
    }

    void close()
    {
        if (m_children.size() > 1)
            m_children.removeLast();
    }

    void begin(State state)
    {
        m_state = state;
        m_length = 0;
    }

    // Ends a text run; one of more than blanks is a node of its own.
    void endText()
    {
        if (m_textHasNode)
            child();
        m_textHasNode = false;
        m_length = 0;
    }

    // True when c ends the terminator of length n ("-->", "]]>", "?>") being matched.
    bool ends(QChar c, char last, char before, int n)
    {
        if (c == QLatin1Char(last) && m_match >= n - 1)
            return true;
        m_match = c == QLatin1Char(before) ? m_match + 1 : 0;
        return false;
    }

    void step(QChar c)
    {
        switch (m_state) {
        case Content:
            if (c == QLatin1Char('<')) {
                endText();
                begin(AfterLess);
            } else if (grow()) {
                m_textHasNode = m_textHasNode || !c.isSpace();
            }
            return;
        case AfterLess:
            afterLess(c);
            return;
        case AfterBang:
            if (c == QLatin1Char('-'))
                m_state = BangDash;
            else if (c == QLatin1Char('['))
                m_state = BangBracket;
            else
                begin(Declaration);
            m_match = 0;
            return;
        case BangDash:
            if (child())
                begin(Comment);
            m_match = 0;
            return;
        case BangBracket:
            // "<![CDATA[": the section starts after the second "[".
            if (c == QLatin1Char('[') && child())
                begin(CharacterData);
            else
                grow();
            m_match = 0;
            return;
        case StartTag:
            startTag(c);
            return;
        case Quoted:
            if (c == m_quote)
                begin(StartTag);
            else
                grow();
            return;
        case EndTag:
            if (c == QLatin1Char('>')) {
                close();
                begin(Content);
            } else {
                grow();
            }
            return;
        case Comment:
            inPiece(c, '-', 2);
            return;
        case CharacterData:
            inPiece(c, ']', 2);
            return;
        case Instruction:
            inPiece(c, '?', 1);
            return;
        default:
            declaration(c);
            return;
        }
    }

    void afterLess(QChar c)
    {
        m_match = 0;
        if (c == QLatin1Char('/')) {
            begin(EndTag);
        } else if (c == QLatin1Char('!')) {
            m_state = AfterBang;
        } else if (c == QLatin1Char('?')) {
            if (child())
                begin(Instruction);
        } else if (child()) {
            open();
            begin(StartTag);
            m_attributes = 0;
            m_slash = false;
            grow();
        }
    }

    void startTag(QChar c)
    {
        if (c == QLatin1Char('>')) {
            if (m_slash)
                close();
            begin(Content);
            return;
        }
        m_slash = c == QLatin1Char('/');
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            m_quote = c;
            begin(Quoted);
        } else if (c == QLatin1Char('=')) {
            if (++m_attributes > m_bounds.maxAttributes)
                refuse(PxXmlRefusal::TooManyAttributes, m_bounds.maxAttributes);
        } else {
            grow();
        }
    }

    // A character of a comment, section or instruction, which ends at run times
    // `before` and ">"; those of the run count once they prove to be the piece's own.
    void inPiece(QChar c, char before, int run)
    {
        if (c == QLatin1Char('>') && m_match >= run) {
            begin(Content);
            return;
        }
        if (c == QLatin1Char(before)) {
            if (++m_match > run)
                grow();
            return;
        }
        m_length += qMin(m_match, run);
        m_match = 0;
        grow();
    }

    // A document type with its internal subset, or another "<!" declaration: one piece.
    void declaration(QChar c)
    {
        if (!grow())
            return;
        switch (m_state) {
        case Declaration:
            if (c == QLatin1Char('>')) {
                child();
                begin(Content);
            } else if (c == QLatin1Char('[')) {
                m_state = Subset;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                m_quote = c;
                m_state = DeclarationQuoted;
            }
            return;
        case DeclarationQuoted:
            if (c == m_quote)
                m_state = Declaration;
            return;
        case Subset:
            if (c == QLatin1Char(']')) {
                m_state = Declaration;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                m_quote = c;
                m_state = SubsetQuoted;
            } else if (c == QLatin1Char('-') && m_match == 3) {
                m_state = SubsetComment; // "<!--"
            } else if (c == QLatin1Char('?') && m_match == 1) {
                m_state = SubsetInstruction; // "<?"
            }
            m_match = subsetMatch(c);
            return;
        case SubsetQuoted:
            if (c == m_quote)
                m_state = Subset;
            return;
        case SubsetInstruction:
            if (ends(c, '>', '?', 2)) {
                m_state = Subset;
                m_match = 0;
            }
            return;
        default: // SubsetComment
            if (ends(c, '>', '-', 3)) {
                m_state = Subset;
                m_match = 0;
            }
            return;
        }
    }

    // How much of "<!--" the subset's last characters match.
    int subsetMatch(QChar c) const
    {
        if (c == QLatin1Char('<'))
            return 1;
        if (c == QLatin1Char('!') && m_match == 1)
            return 2;
        if (c == QLatin1Char('-') && m_match == 2)
            return 3;
        return 0;
    }

    PxXmlReadRules::Bounds m_bounds;
    State m_state = Content;
    QVector<qint64> m_children; // children of each open element, the document's first
    qint64 m_length = 0;        // characters of the piece being read
    qint64 m_attributes = 0;
    int m_match = 0;            // characters of a terminator seen so far
    QChar m_quote;
    bool m_slash = false;
    bool m_textHasNode = false;
    PxXmlRefusal m_refusal;
};

#pragma once

#include <QChar>
#include <QString>

// The one reading of XML syntax the rule makes, used only inside the rule: it takes a
// text's characters in pieces of any size and tells a listener the marks a parser's
// work and a tree's size follow: tags and their attributes, texts, comments, character
// sections, instructions, references to entities and the declarations of a document
// type's internal subset. It knows just enough XML to measure a text, never to parse
// one: where it is unsure it tells more, never less.
class PxXmlTokenizer
{
public:
    enum NodeKind { Text, Comment, Section, Instruction, DocumentType };
    enum AttributeKind { Plain, Prefixed, NamespaceDeclaration };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Each answers false to stop the reading.
        virtual bool startTag() = 0;                    // "<" and the start of a name
        virtual bool attribute(AttributeKind kind) = 0; // the "=" of one of its attributes
        // ">" or "/>" (empty); name: the element's, when the listener keeps names;
        // at: characters read so far.
        virtual bool endOfStartTag(const QString &name, bool empty, qint64 at) = 0;
        virtual bool endTag() = 0;
        // A text of more than blanks once it ends, a comment, section or instruction as it
        // starts, a document type once it ends.
        virtual bool node(NodeKind kind) = 0;
        // The piece being read (a text, a tag's name, an attribute value, a comment, a
        // section, an instruction, a document type with its subset) holds length
        // characters, and content more characters of what a tree keeps (texts, values,
        // comments, sections, instructions) were read since last told; inTag: the piece is
        // what a tag holds outside its values (names, blanks and "=").
        virtual bool lengths(qint64 length, qint64 content, bool inTag) = 0;
        virtual bool reference(const QString &name, qint64 at) = 0; // "&name;" in a text or a value
        virtual bool subset() = 0;                      // the document type opens an internal subset
        virtual bool declaration(const QString &text) = 0; // "<!..." of the subset, as far as kept
        virtual bool stray() = 0; // anything else in the subset: a parameter entity's use, say
        // Characters of an element's name, an entity's name and a declaration kept at most.
        virtual int nameToKeep() const { return 0; }
        virtual int referenceToKeep() const { return 256; }
        virtual int declarationToKeep() const { return 0; }
        // Characters of a start tag kept whole (keptTag()), asked as each starts; 0 keeps none.
        virtual int tagToKeep() const { return 0; }
    };

    explicit PxXmlTokenizer(Listener *listener) : m_listener(listener) {}

    // Takes the next characters; false once the listener stopped the reading.
    bool take(const QChar *chars, qint64 count);
    // The text has ended: a text that runs to its end is complete.
    bool finish();

    qint64 position() const { return m_position; }
    // The last start tag the listener asked to keep, as the text writes it from its name up
    // to its ">" (the "/" of an empty element included); empty until it has ended, and
    // when it was longer than asked.
    QString keptTag() const { return m_tagWhole ? m_tag : QString(); }

    // The characters of names, of elements, attributes and entities alike.
    static bool isNameChar(QChar c)
    {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(':') || c == QLatin1Char('-')
               || c == QLatin1Char('.') || c.unicode() > 0x7f;
    }
    static bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }
    // Between tags, in a document's content (or its prolog).
    bool inContent() const { return m_state == Content; }

private:
    enum State {
        Content,
        AfterLess,   // "<"
        AfterBang,   // "<!"
        BangDash,    // "<!-"
        BangBracket, // "<![" up to "CDATA["
        StartTag,
        Quoted, // an attribute value
        EndTag,
        InComment,
        InSection,
        InInstruction,
        Declaration, // "<!DOCTYPE ...>" or another "<!...>"
        DeclarationQuoted,
        Subset, // the internal subset of a document type, between its declarations
        SubsetLess,
        SubsetBang,
        SubsetBangDash,
        SubsetDeclaration,
        SubsetLiteral,
        SubsetComment,
        SubsetInstruction
    };

    qint64 text(const QChar *chars, qint64 i, qint64 count);
    qint64 value(const QChar *chars, qint64 i, qint64 count);
    void step(QChar c);
    void afterLess(QChar c);
    void startTag(QChar c);
    void name(QChar c);
    void inPiece(QChar c, char before, int run);
    void declaration(QChar c);
    void subset(QChar c);
    void inDeclaration(QChar c);
    bool referring(QChar c);
    bool ends(QChar c, char last, char before, int n);
    void grow(qint64 n, bool content);
    bool begin(State state);
    bool tell();
    void endText();
    void keepTag(const QChar *chars, qint64 count);

    Listener *m_listener;
    State m_state = Content;
    bool m_going = true;
    qint64 m_position = 0; // characters read
    qint64 m_length = 0;   // of the piece being read
    qint64 m_content = 0;  // not yet told
    int m_match = 0;       // characters of a terminator seen so far
    QChar m_quote;
    bool m_slash = false;
    bool m_nonBlank = false; // the text being read holds more than blanks
    // The name being read in a tag: how much of it was read, whether it may yet be
    // "xmlns" or "xmlns:...", whether it has a prefix.
    bool m_inName = false;
    bool m_elementName = false;
    int m_nameRead = 0;
    bool m_xmlns = false;
    bool m_prefixed = false;
    QString m_element;  // the element's name, when kept
    int m_elementKept = 0;
    bool m_inReference = false;
    QString m_reference;
    int m_referenceKept = 0;
    QString m_declaration;
    int m_declarationKept = 0;
    QString m_tag; // the start tag being kept, or the last one kept
    int m_tagKept = 0;
    bool m_tagWhole = false;
};

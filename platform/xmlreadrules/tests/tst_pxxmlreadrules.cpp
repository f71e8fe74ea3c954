/*
 * Feeds texts at, just under and just over each bound of the reading rules to the readers and
 * checks that the same texts are refused, with the same reason, or give the tree that QDomDocument
 * builds. Generators make texts whose nodes, depth and characters can be counted by hand, and two
 * devices make texts too large to hold while they are read. Most tests take rows from a data
 * function and run each one through the whole-text reader, the one-pass reader, or both. The tests
 * share no state, so each can run alone. Runs that measure memory or time go through helpers that
 * carry the limits.
 */
#include <QBuffer>
#include <QTextStream>
#include <QTranslator>
#include <QtTest>

#include "pxhostilexml.h"
#include "pxisolatedrun.h"
#include "pxmeasuredrun.h"
#include "pxpeakmemory.h"
#include "pxthreadcpu.h"
#include "pxxmlreadrules.h"

// Every reader builds its tree through these rules, so what they let through is
// what a hostile file can make any reader do.
class tst_PxXmlReadRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data() before the slot of the same name and then runs that
    // slot once for each row, so the pairs must keep matching names. QFETCH looks columns up by
    // name and type; a renamed column or another type stops the test when it runs, not when it is
    // built.
    void refused_data();
    void refused();
    void accepted_data();
    void accepted();
    void largeTextsAreRead_data();
    void largeTextsAreRead();
    void deviceReadsNoMoreThanTheBound();
    void boundsGrowWithTheText_data();
    void boundsGrowWithTheText();
    void readTreeBuildsTheStreamReadersTree_data();
    void readTreeBuildsTheStreamReadersTree();
    void streamTreeStopsAtEachBound_data();
    void streamTreeStopsAtEachBound();
    void nameWorkKeepsItsBudget_data();
    void nameWorkKeepsItsBudget();
    void piecesLeaveTheTree();
    void piecesHoldMoreThanATree();
    void refusalsTellTheUser();
    void hostileShapeIsRefusedAtOnce_data();
    void hostileShapeIsRefusedAtOnce();
    void longTextIsRefusedWithinMemory();
    void largeShapesStayWithinBounds_data();
    void largeShapesStayWithinBounds();
    void declaringTextsKeepAFixedSize_data();
    void declaringTextsKeepAFixedSize();
    void startTagsAreReadWithoutATree();
    void outermostTagIsToldAsMeasured_data();
    void outermostTagIsToldAsMeasured();
};

namespace {

// Each element holds the next one and nothing else, so the depth equals the number of elements:
// nested(2) is "<a><a></a></a>". That makes 256 and 257 exact neighbours on either side of the
// depth bound.
QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// The value is put between double quotes as it is, so it must hold no double quote itself, or the
// declaration would end early; markup inside it has to quote its attributes with single ones. The
// entity is named e, and content uses it as "&e;".
QByteArray withEntity(const QByteArray &value, const QByteArray &content)
{
    return "<!DOCTYPE a [<!ENTITY e \"" + value + "\">]><a>" + content + "</a>";
}

// count items under the document element, a thousand to a group, so that no element
// holds more children than a page or a table of a lesson.
QByteArray grouped(const QByteArray &item, int count)
{
    // The holders count as nodes too: grouped("<b/>", 499499) makes 500 groups, the last of 499
    // elements, and with the document element exactly 500000 nodes. A count that is no multiple of
    // 1000 leaves a shorter last group, and a count of 0 leaves an empty document element.
    QByteArray text = "<a>";
    for (int i = 0; i < count; i += 1000)
        text += "<g>" + item.repeated(qMin(1000, count - i)) + "</g>";
    return text + "</a>";
}

// Content of the given size that makes one node: a text's own size without its nodes.
QByteArray padding(qint64 bytes)
{
    // The letters hold no hyphen, so nothing ends the comment early. The result is seven
    // characters longer than asked, for the marks around them, and bytes must be neither negative
    // nor more than an int holds.
    return "<!--" + QByteArray(int(bytes), 'p') + "-->";
}

// A text of about size bytes whose entities add chars characters of text to it.
QByteArray expandedBy(qint64 size, qint64 chars)
{
    // One entity of 4000 characters is used chars / 4000 times, rounded down, at three characters
    // a use. For 12 MiB and 13 MiB that is 3407 uses: 10221 characters of text that become
    // 13628000. The comment fills what is left of size, so size must be at least the uses and the
    // entity together; the marks around them add 43 bytes more.
    const int entity = 4000;
    const QByteArray uses = QByteArray("&e;").repeated(int(chars / entity));
    return withEntity(QByteArray(entity, 'x'), padding(size - uses.size() - entity) + uses);
}

// A text of about size bytes whose entities make nodes elements.
QByteArray floodedBy(qint64 size, qint64 nodes)
{
    // One use makes a hundred elements, so nodes is rounded down to hundreds. The 400 taken from
    // the padding is the entity's own value, a hundred times the four characters of "<b/>". For
    // 800000 nodes the uses are 8000 and take 24000 characters of the text.
    const QByteArray uses = QByteArray("&e;").repeated(int(nodes / 100));
    return withEntity(QByteArray("<b/>").repeated(100), padding(size - uses.size() - 400) + uses);
}

// Every node with its kind, name, value and sorted attributes: attribute order is the
// builder's choice.
void dump(const QDomNode &node, int depth, QStringList &lines)
{
    // The depth is written as leading blanks, so a node that moved from child to sibling changes
    // its line even when nothing else about it does.
    QString line = QString(depth, QLatin1Char(' ')) + QString::number(node.nodeType()) + QLatin1Char(' ')
                   + node.nodeName() + QStringLiteral(" [") + node.nodeValue() + QLatin1Char(']');
    // Nodes other than elements have no attributes, and their map counts zero. A null value is
    // marked apart from an empty one, because both would look the same once written as XML, and
    // two builders could differ there unnoticed.
    QStringList attributes;
    const QDomNamedNodeMap map = node.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue()
                          + (map.item(i).nodeValue().isNull() ? QStringLiteral("(null)") : QString());
    // QDom keeps attributes in a hash, so without sorting, two equal trees could give different
    // lines.
    attributes.sort();
    lines << line + QLatin1Char(' ') + attributes.join(QLatin1Char(' '));
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        dump(child, depth + 1, lines);
}

// Gives one string for each node, so that QCOMPARE on two lists points at the first node that
// differs. The document type gets a line of its own first, as the walk over the nodes writes only
// its name and not its identifiers or what it declares.
QStringList tree(const QDomDocument &doc)
{
    const QDomDocumentType type = doc.doctype();
    // Entities and notations are counted together, not listed: a builder that lost or added a
    // declaration shows by the number alone. A document without a type gives empty names and a
    // count of zero.
    QStringList lines{QStringLiteral("doctype %1 %2 %3 %4")
                          .arg(type.name(), type.publicId(), type.systemId())
                          .arg(type.entities().count() + type.notations().count())};
    dump(doc, 0, lines);
    return lines;
}

// An element with count attributes, as in a page item no program of ours wrote.
QByteArray manyAttributes(int count)
{
    // The attributes follow the name directly, so their text has to begin with a blank. The
    // element is empty, and for the bounds it counts as one node plus one for each attribute.
    return "<b" + PxHostileXml::attributes(count) + "/>";
}

// A device of a given size that makes its bytes as they are read and counts them.
class MadeUpDevice : public QIODevice
{
public:
    // The size is just a number here, so a device of 1 TiB costs no memory. A sequential one hides
    // its size, which forces a reader to find the end, or its own bound, by reading.
    MadeUpDevice(qint64 size, bool sequential) : m_size(size), m_sequential(sequential) {}
    bool isSequential() const override { return m_sequential; }
    // A sequential device has no size to tell in advance, so 0 stands for unknown here and not for
    // empty.
    qint64 size() const override { return m_sequential ? 0 : m_size; }
    // Bytes handed out so far, and at the same time the position, since the bytes are made in
    // order and nothing seeks. Tests read it to prove how far a reader went.
    qint64 served = 0;

protected:
    qint64 readData(char *data, qint64 most) override
    {
        // At the end of the data n is 0, and the answer is then -1, which tells QIODevice that
        // nothing more will come. The qMax keeps a negative count from turning into a huge size_t
        // in memset and from lowering the number of bytes served.
        const qint64 n = qMin(most, m_size - served);
        memset(data, 'x', size_t(qMax<qint64>(n, 0)));
        served += qMax<qint64>(n, 0);
        return n > 0 ? n : -1;
    }
    // QIODevice leaves this pure, so it has to exist; -1 refuses every write.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_size;
    bool m_sequential;
};

// A text of a head, count copies of a unit and a tail, made as it is read.
class RepeatedDevice : public QIODevice
{
public:
    // Keeps one copy of each part, whatever the count, so a text of 200 MiB made of units of 1 MiB
    // costs about one unit of memory. A test can then put the memory it measures down to the
    // reader and not to its input.
    RepeatedDevice(const QByteArray &head, const QByteArray &unit, qint64 count, const QByteArray &tail)
        : m_head(head), m_unit(unit), m_count(count), m_tail(tail)
    {
    }
    bool isSequential() const override { return false; }
    // The count is 64 bits wide, so the product is too, and texts beyond 2 GiB still tell their
    // true size.
    qint64 size() const override { return m_head.size() + m_unit.size() * m_count + m_tail.size(); }
    // readData() works from its own position, so this has to move with the one QIODevice keeps.
    // Without it a reader that goes back to the start, say after looking at the first bytes, would
    // get the bytes that follow instead.
    bool seek(qint64 to) override
    {
        m_at = to;
        return QIODevice::seek(to);
    }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        // Fills the buffer part by part until it is full or the text ends. The end on the first
        // turn leaves n at 0 and gives -1, the end of the data.
        qint64 n = 0;
        while (n < most && m_at < size()) {
            const QByteArray *part = &m_tail;
            // Measured from the start of the tail, so it is negative while the position is before
            // it. With a head of 3 bytes and two units of 4, position 8 gives -3 and so lies in
            // the units, at (8 - 3) % 4 = 1; position 11 gives 0, the first byte of the tail. An
            // empty unit never reaches the remainder, as the offset past the head is then not
            // negative.
            qint64 offset = m_at - m_head.size() - m_unit.size() * m_count;
            if (m_at < m_head.size()) {
                part = &m_head;
                offset = m_at;
            } else if (offset < 0) {
                part = &m_unit;
                offset = (m_at - m_head.size()) % m_unit.size();
            }
            // A copy stops at the end of its part even if the buffer has room left; the next turn
            // picks the part that follows, or the same unit again from its start.
            const qint64 chunk = qMin(most - n, qint64(part->size()) - offset);
            memcpy(data + n, part->constData() + offset, size_t(chunk));
            n += chunk;
            m_at += chunk;
        }
        return n > 0 ? n : -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    QByteArray m_unit;
    qint64 m_count;
    QByteArray m_tail;
    // Next byte to hand out, counted over head, units and tail together; changed by seek() and
    // readData() alone.
    qint64 m_at = 0;
};

} // namespace

// The reason is a piece of the expected message, found by containment, so a row names the bound
// that has to stop the text and leaves the wording around it free.
void tst_PxXmlReadRules::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("30000 deep") << nested(30000) << "deeper than 256";
    // One level more than the deepest text accepted_data() lists, so together the two rows fix the
    // bound at exactly 256.
    QTest::newRow("257 deep") << nested(257) << "deeper than 256";
    // The tag inside the comment must neither count as a level nor hide the 300 real levels that
    // follow.
    QTest::newRow("deep behind a comment") << "<!-- <x> -->" + nested(300) << "deeper than 256";
    // The ">" in the value is not the end of the tag. A measure that took it for one would read
    // the rest of the value as a text and could lose its place before the nesting starts.
    QTest::newRow("deep behind quoted >") << "<r x='>'>" + nested(300) + "</r>" << "deeper than 256";
    // Neither part is too deep alone: the document element and 60 open elements make 61 levels,
    // the entity 200, but used there it reaches 261. The "&#60;" turns into "<" when the
    // declaration is read, so the entity's value holds real tags by the time it is used, and a
    // measure has to decode it to see them.
    QTest::newRow("deep inside an entity")
        << withEntity(nested(200).replace('<', "&#60;"), "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>&e;")
        << "deeper than 256";
    QTest::newRow("many elements") << grouped("<b/>", 500001) << "more than 500000";
    // Attributes count as nodes: 250001 elements with one each make 500002 before the groups
    // around them are counted, though the elements alone would be half of what is allowed.
    QTest::newRow("many attributes") << grouped("<b x='1'/>", 250001) << "more than 500000";
    // A text between elements is a node as well, so each copy of the unit counts two.
    QTest::newRow("many texts") << grouped("x<b/>", 250001) << "more than 500000";
    // 31 KB that a tree builder expands to 1.25 million elements.
    QTest::newRow("entity repeated")
        << withEntity(QByteArray("<b>x</b>").repeated(125), QByteArray("&e;").repeated(10000))
        << "more than 500000";
    // Each level multiplies by ten: e holds 10 elements, f 100 and g 1000, so 600 uses of g make
    // 600000 elements from a text of a few kilobytes. The sum has to be taken through the levels,
    // not from the uses in the content alone.
    QTest::newRow("entity of entities")
        << "<!DOCTYPE a [<!ENTITY e \"<b/><b/><b/><b/><b/><b/><b/><b/><b/><b/>\">"
           "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]><a>"
               + QByteArray("&g;").repeated(600) + "</a>"
        << "more than 500000";
    // 5000 uses of 4000 characters make 20000000, past the 16777216 that a small text may expand
    // to, while the nodes stay few.
    QTest::newRow("entity text") << withEntity(QByteArray(4000, 'x'), QByteArray("&e;").repeated(5000))
                                 << "larger than 16777216";
    // Expanding it would have no end, so it needs a reason of its own; no count could finish.
    QTest::newRow("entity of itself") << withEntity("x&e;", "&e;") << "refers to itself";
    // The declaration of e exists only after %p; has been expanded, which the measure does not do.
    // It cannot tell what "&e;" makes, so it refuses the text instead of guessing, however small
    // the result would be.
    QTest::newRow("parameter entity")
        << QByteArray("<!DOCTYPE a [<!ENTITY % p '<!ENTITY e \"x\">'> %p;]><a>&e;</a>") << "not understood";
    // The entity opens an element that it does not close, so each use would leave the rest of the
    // content one level deeper and no use could be measured by itself. XML asks that an entity's
    // content be balanced.
    QTest::newRow("unbalanced entity") << withEntity("<b>", "&e;&e;&e;") << "not understood";
    // The comment and 3407 uses of the entity come to about 26.2 million characters, against a
    // bound of twice the text's size, about 25.2 million. largeTextsAreRead_data() has the same
    // size with 9 MiB of expansion, which fits.
    const QByteArray expanded = expandedBy(12 << 20, 13 << 20);
    QTest::newRow("entities beyond twice its size")
        << expanded << QString("larger than %1").arg(PxXmlReadRules::boundsFor(expanded.size()).maxBytes);
    // The text may hold more nodes for its size, but no tree built whole may.
    QTest::newRow("entity flood in a large text")
        << floodedBy(6 << 20, 800000) << QString("more than %1").arg(PxXmlReadRules::MaxTreeNodes);
    // The 600 groups, their elements, the comment and the document element make 600602 nodes. The
    // text is large enough for its own bound, one node per eight bytes, to allow that; the bound
    // of a tree held whole is what stops it.
    QTest::newRow("600000 elements in 5 MB read whole")
        << "<a>" + padding(5 << 20) + ("<g>" + QByteArray("<b/>").repeated(1000) + "</g>").repeated(600) + "</a>"
        << QString("more than %1").arg(PxXmlReadRules::MaxTreeNodes);
    // No count is exceeded: 999 attributes are within the bound of one element, and 300 such
    // elements make about 300000 nodes. But telling 999 names apart costs 999 * 999 comparisons,
    // and 300 elements need about 299 million.
    QTest::newRow("elements of 999 attributes each")
        << grouped(manyAttributes(999), 300) << "comparisons of their names";
    QTest::newRow("namespaces declared around many elements") << PxHostileXml::namespaceFlood(250, 200, 4000) << "look-ups";
    // The value stands once in the text but is given to each of the 5000 elements that lack the
    // attribute, which makes 20000000 characters. The elements look bare where they are used, so
    // the declaration has to be charged to them.
    QTest::newRow("default attributes")
        << "<!DOCTYPE a [<!ATTLIST b x CDATA \"" + QByteArray(4000, 'x') + "\">]><a>"
               + QByteArray("<b/>").repeated(5000) + "</a>"
        << "larger than 16777216";
    // The expansion would be a single character; the text is refused because the measure does not
    // follow entities into default values, not because of its size.
    QTest::newRow("entity in default attributes")
        << QByteArray("<!DOCTYPE a [<!ENTITY e 'x'><!ATTLIST b x CDATA '&e;'>]><a><b/></a>") << "not understood";
}

// Refused quickly, with the reason, by the reader that measures the decoded text first
// and by the one that measures the tree as it grows.
void tst_PxXmlReadRules::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    for (bool streamed : {false, true}) {
        // This has to come before the reading, since it covers messages still to come. It also
        // works as a check: Qt Test fails the test if the warning does not appear, so each reader
        // must log its refusal once.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("XML not read: .*" + QRegularExpression::escape(reason)));
        QDomDocument doc;
        QString message;
        // Starts at a value no reader gives, so the later comparison with 0 proves that the
        // refusal wrote it.
        int line = -1;
        PxXmlRefusal refusal;
        // The CPU time of this thread: the measure's work, however busy the machine is.
        const qint64 before = PxThreadCpu::milliseconds();
        // The one-pass reader can also hand back the refusal itself; the whole-text reader tells
        // it by its message alone, so its kind is not looked at here.
        QVERIFY(streamed ? !PxXmlReadRules::readTree(doc, text, QString(), &refusal, &message, &line)
                         : !PxXmlReadRules::setContent(doc, text, false, &message, &line));
        const qint64 spent = PxThreadCpu::milliseconds() - before;
        // The one-pass reader stops only once the tree reaches a bound.
        if (!streamed)
            QVERIFY2(spent < 2000 * PxMeasuredRun::CpuFactor, qPrintable(QString::number(spent)));
        QVERIFY2(message.startsWith("XML not read: ") && message.contains(reason), qPrintable(message));
        QCOMPARE(line, 0);
        // A refused text must leave nothing behind in the document, not even the elements read
        // before the bound was passed.
        QVERIFY(doc.documentElement().isNull());
        if (streamed)
            QCOMPARE(refusal.text(), message);
    }
}

// Accepted means not stopped by a bound. Some rows are still errors to the parser, such as the
// badly nested one, and accepted() then expects the parser's own message, passed on unchanged.
void tst_PxXmlReadRules::accepted_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("256 deep") << nested(256);
    QTest::newRow("500000 elements") << grouped("<b/>", 499499); // and 501 that hold them
    // An entity that nothing declares has no content to measure, so it must not count as something
    // that is not understood.
    QTest::newRow("undeclared entity") << QByteArray("<math><mi>&alpha;</mi></math>");
    QTest::newRow("declared entities") << withEntity("&#60;b>x&#60;/b>", "&e;&e;&amp;&#60;");
    // An "&" without a name and ";" after it is no reference. The parser may complain, but the
    // measure has to pass over it.
    QTest::newRow("ampersands in text") << QByteArray("<a>& &; &&x</a>");
    QTest::newRow("windows-1251") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>\xe0</a>");
    // The length is given because the bytes hold zeros, at which a plain string would end: 2 for
    // the byte order mark, 6 for the start tag, 2 for one Cyrillic letter and 8 for the end tag
    // make 18.
    QTest::newRow("utf-16") << QByteArray("\xff\xfe<\0a\0>\0\x30\x04<\0/\0a\0>\0", 18);
    QTest::newRow("not quite utf-8") << QByteArray("<a>\xff\xfe</a>");
    QTest::newRow("control character") << QByteArray("<a>\x01</a>");
    QTest::newRow("version 2.0") << QByteArray("<?xml version=\"2.0\"?><a/>");
    // The "[" and the ">" stand inside quoted literals, so the first opens no internal subset and
    // the second does not end the document type.
    QTest::newRow("doctype with literals") << QByteArray("<!DOCTYPE a PUBLIC \"-//x[\" 'y>'><a/>");
    QTest::newRow("not well-formed") << QByteArray("<a><b></a>");
    QTest::newRow("default attributes") << QByteArray("<!DOCTYPE a [<!ATTLIST b x CDATA 'y'>]><a><b/></a>");
}

void tst_PxXmlReadRules::largeTextsAreRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("children");
    QTest::addColumn<int>("characters");
    // One byte more than the 16 MiB a small text may hold. Its own size raises the bound to twice
    // that, so it passes.
    QTest::newRow("16 MiB of text") << "<a>" + QByteArray(16 * 1024 * 1024 + 1, 'x') + "</a>" << 1
                                    << 16 * 1024 * 1024 + 1;
    // The uses follow each other with nothing between them and become a single text beside the
    // comment, hence two children. The characters are 2359 * 4000 = 9436000, rounded down in the
    // same way as in expandedBy(); the comment is not part of an element's text.
    QTest::newRow("entities within twice its size") << expandedBy(12 << 20, 9 << 20) << 2 << (9 << 20) / 4000 * 4000;
    // A document type alone does not make a text a declaring one. The fixed size that
    // declaringTextsKeepAFixedSize() checks applies to texts with entities of their own, and this
    // one is past it.
    QTest::newRow("17 MiB with a document type that declares nothing")
        << "<!DOCTYPE a><a>" + QByteArray(17 * 1024 * 1024, 'x') + "</a>" << 1 << 17 * 1024 * 1024;
    // 499 groups of 1001 nodes, the comment and the document element make 499501 nodes, one group
    // short of going past what a whole tree may hold. The children are the groups and the comment,
    // and none of them holds text.
    QTest::newRow("a tree at its bound in 5 MB")
        << "<a>" + padding(5 << 20) + ("<g>" + QByteArray("<b/>").repeated(1000) + "</g>").repeated(499) + "</a>"
        << 500 << 0;
}

// Texts beyond the old flat bounds are read whole: their bounds grow with them.
void tst_PxXmlReadRules::largeTextsAreRead()
{
    QFETCH(QByteArray, text);
    QFETCH(int, children);
    QFETCH(int, characters);
    for (bool streamed : {false, true}) {
        QDomDocument doc;
        QString message;
        QVERIFY2(streamed ? PxXmlReadRules::readTree(doc, text, QString(), nullptr, &message)
                          : PxXmlReadRules::setContent(doc, text, false, &message),
                 qPrintable(message));
        const QDomElement root = doc.documentElement();
        QVERIFY(!root.isNull());
        // The older builder keeps the uses of entities as references.
        if (!streamed && text.startsWith("<!DOCTYPE"))
            continue;
        QCOMPARE(root.childNodes().count(), children);
        QCOMPARE(root.text().size(), characters);
    }
}

// Within the bounds the tree is the one QDomDocument builds, errors included.
void tst_PxXmlReadRules::accepted()
{
    QFETCH(QByteArray, text);
    QDomDocument expected;
    QString expectedMessage;
    int expectedLine = 0;
    // The plain QDomDocument sets the expectation, success or not, so the rows need no results of
    // their own and follow the parser in use.
    const bool expectedOk = expected.setContent(text, false, &expectedMessage, &expectedLine);
    for (bool viaDevice : {false, true}) {
        QDomDocument doc;
        QString message;
        int line = 0;
        // The buffer reads the row's bytes in place and is made anew for each turn, so the device
        // route starts at the first byte.
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        const bool ok = viaDevice ? PxXmlReadRules::setContent(doc, &buffer, false, &message, &line)
                                  : PxXmlReadRules::setContent(doc, text, false, &message, &line);
        QCOMPARE(ok, expectedOk);
        QCOMPARE(message, expectedMessage);
        QCOMPARE(line, expectedLine);
        QCOMPARE(doc.toString(), expected.toString());
    }
}

// A device larger than the largest text is not read at all; one of unknown size no
// further than one byte past the bound.
void tst_PxXmlReadRules::deviceReadsNoMoreThanTheBound()
{
    for (bool streamed : {false, true}) {
        // One byte too large, and able to say so: the size is enough to refuse it, and a single
        // served byte would mean that a reader started before it looked.
        MadeUpDevice device(PxXmlReadRules::MaxTextBytes + 1, false);
        device.open(QIODevice::ReadOnly);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XML not read: it is larger than 536870912 bytes"));
        QDomDocument doc;
        PxXmlRefusal refusal;
        QVERIFY(streamed ? !PxXmlReadRules::readTree(doc, &device, QString(), &refusal)
                         : !PxXmlReadRules::setContent(doc, &device));
        QCOMPARE(device.served, qint64(0));
        // Only the one-pass reader was given the refusal to fill; for the other it keeps the state
        // it was made with.
        QCOMPARE(refusal.kind(), streamed ? PxXmlRefusal::TooLarge : PxXmlRefusal::None);
    }
    // 1 TiB that hides its size. Without a bound on the reading itself, this would run until
    // memory ends.
    MadeUpDevice endless(qint64(1) << 40, true);
    // Unbuffered, because QIODevice otherwise fetches ahead in blocks, and the count of served
    // bytes would show its appetite and not that of readBounded().
    endless.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // The one extra byte lets a caller tell a text that ends exactly at the bound from one that
    // goes on past it.
    QCOMPARE(PxXmlReadRules::readBounded(&endless, 3 << 20).size(), (3 << 20) + 1);
    QCOMPARE(endless.served, qint64(3 << 20) + 1);
}

// The rows stand on both sides of each change of rule. At 4000000 bytes one node per eight bytes
// gives exactly the floor of 500000, and twice the size is still below 16 MiB. 10 MiB is past both
// floors, with 1310720 nodes. 120 MiB would give 15728640 nodes, so the cap of 8000000 holds,
// while the characters go on growing.
void tst_PxXmlReadRules::boundsGrowWithTheText_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("nodes");
    QTest::addColumn<qint64>("chars");
    const qint64 mib = 1024 * 1024;
    QTest::newRow("small") << qint64(1000) << qint64(500000) << 16 * mib;
    QTest::newRow("4 MB") << qint64(4000000) << qint64(500000) << 16 * mib;
    QTest::newRow("10 MiB") << 10 * mib << 10 * mib / 8 << 20 * mib;
    QTest::newRow("120 MiB") << 120 * mib << qint64(8000000) << 240 * mib;
    QTest::newRow("largest") << 512 * mib << qint64(8000000) << 1024 * mib;
}

// The bounds of a text follow its size: entities may double it, nodes may be one per
// eight bytes, and small texts keep the bounds every text has.
void tst_PxXmlReadRules::boundsGrowWithTheText()
{
    QFETCH(qint64, size);
    QFETCH(qint64, nodes);
    QFETCH(qint64, chars);
    const PxXmlReadRules::Bounds bounds = PxXmlReadRules::boundsFor(size);
    // The depth does not follow the size: a larger text gives no reason for deeper nesting, and
    // each level costs a parser or a recursive walk of its own.
    QCOMPARE(bounds.maxDepth, 256);
    QCOMPARE(bounds.maxNodes, nodes);
    QCOMPARE(bounds.maxBytes, chars);
}

void tst_PxXmlReadRules::readTreeBuildsTheStreamReadersTree_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("as the editor writes") << QByteArray(
        "<!DOCTYPE PlurexProject>\n<Version_20130212>\n <Project name=\"L\" unicid=\"\">\n"
        "  <Page name=\"P\" x=\"0\"><TextItem x=\"1\">PGh0bWw+</TextItem>\n   <TD a=\"\">&lt;p&gt; a&amp;b</TD>"
        "<e/> </Page>\n </Project>\n</Version_20130212>\n");
    QTest::newRow("prolog and epilog") << QByteArray(
        "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<!-- c --><?pi data?>\n<!DOCTYPE a>"
        "<!-- d --><a><?in x?><!-- in --></a><!-- after --><?end?>");
    // The "[" belongs to the public identifier and opens no subset. The two entities are declared
    // nowhere in the text, so both builders have to treat them alike.
    QTest::newRow("public document type") << QByteArray(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0//EN[\" \"x.dtd\"><html>&nbsp;<p>&copy;</p></html>");
    QTest::newRow("system document type") << QByteArray("<!DOCTYPE a SYSTEM 'a.dtd'><a>&x;</a>");
    // Covers a section that holds markup, one of blanks, one that is empty, and a text right
    // beside them. Builders can differ in whether they drop or join such nodes.
    QTest::newRow("character sections") << QByteArray("<a><![CDATA[<b>]]><![CDATA[  ]]>x<![CDATA[]]></a>");
    // A no-break space and an em space are white space to QChar::isSpace() but not to XML. A
    // reader that used the wrong test would drop a text that the reference keeps, or keep one that
    // it drops.
    QTest::newRow("blank texts") << QByteArray("<a> <b>\xc2\xa0</b><c>\xe2\x80\x83 \t</c>\n<d> x </d></a>");
    QTest::newRow("names and values") << QByteArray("<x:a xmlns:x='u' x:b='1' c=''><x:d/><d e=\"&#10;&lt;\"/></x:a>");
    QTest::newRow("declared entities") << withEntity("&#60;b>x&#60;/b>", "&e;&e;&amp;&#60;");
    QTest::newRow("default attributes") << QByteArray("<!DOCTYPE a [<!ATTLIST b x CDATA 'y'>]><a><b/></a>");
    QTest::newRow("undeclared entity") << QByteArray("<math><mi>&alpha;</mi></math>");
    QTest::newRow("windows-1251") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>\xe0</a>");
    QTest::newRow("utf-16") << QByteArray("\xff\xfe<\0a\0>\0\x30\x04<\0/\0a\0>\0", 18);
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf<a>\xd0\xb0</a>");
    QTest::newRow("not quite utf-8") << QByteArray("<a>\xff\xfe</a>");
    QTest::newRow("version 2.0") << QByteArray("<?xml version=\"2.0\"?><a/>");
    QTest::newRow("not well-formed") << QByteArray("<a><b></a>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("256 deep") << nested(256);
}

// The one-pass reader makes the tree QDomDocument makes of a stream reader; a text the
// stream reader stops at, the one of the older builder, errors included.
void tst_PxXmlReadRules::readTreeBuildsTheStreamReadersTree()
{
    QFETCH(QByteArray, text);
    QDomDocument expected;
    QString expectedMessage;
    int expectedLine = 0;
    // The stream reader comes first, as the one-pass reader is to match it. Where it stops at an
    // error, the expectation changes to what the older builder makes of the same bytes, with its
    // message and line.
    QXmlStreamReader reader(text);
    bool expectedOk = expected.setContent(&reader, false);
    if (!expectedOk) {
        // The failed attempt may have left part of a tree, which must not mix with what the second
        // one builds.
        expected.clear();
        expectedOk = expected.setContent(text, false, &expectedMessage, &expectedLine);
    }
    QDomDocument doc;
    QString message;
    int line = 0;
    QCOMPARE(PxXmlReadRules::readTree(doc, text, QString(), nullptr, &message, &line), expectedOk);
    QCOMPARE(message, expectedMessage);
    QCOMPARE(line, expectedLine);
    // Compared twice: the list of nodes shows null values and node kinds that the written form
    // hides, and the written form shows what saving the document would give.
    QCOMPARE(tree(doc), tree(expected));
    QCOMPARE(doc.toString(1), expected.toString(1));
}

// Each bound is one less than what its text holds, so the text must be refused at the bound and
// built at one more. An error of one in either direction fails its row.
void tst_PxXmlReadRules::streamTreeStopsAtEachBound_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("bound");
    QTest::newRow("depth") << nested(11) << int(PxXmlRefusal::TooDeep) << qint64(10);
    // 100 elements and the document element make 101 nodes; it counts like the others.
    QTest::newRow("elements") << "<a>" + QByteArray("<b/>").repeated(100) + "</a>" << int(PxXmlRefusal::TooManyNodes)
                              << qint64(100);
    // 33 elements with two attributes each make 99 nodes, and the document element is the
    // hundredth.
    QTest::newRow("attributes") << "<a>" + QByteArray("<b x='' y=''/>").repeated(33) + "</a>"
                                << int(PxXmlRefusal::TooManyNodes) << qint64(99);
    QTest::newRow("texts") << "<a>" + QByteArray("x<b/>").repeated(50) + "</a>" << int(PxXmlRefusal::TooManyNodes)
                           << qint64(100);
    QTest::newRow("comments") << "<a>" + QByteArray("<!---->").repeated(100) + "</a>"
                              << int(PxXmlRefusal::TooManyNodes) << qint64(100);
    QTest::newRow("characters") << "<a>" + QByteArray(1001, 'x') + "</a>" << int(PxXmlRefusal::ExpandsTooFar)
                                << qint64(1000);
    // Blanks count like other characters. They have to be read and held before it is known that
    // nothing else follows them.
    QTest::newRow("blank characters") << "<a>" + QByteArray(1001, ' ') + "</a>" << int(PxXmlRefusal::ExpandsTooFar)
                                      << qint64(1000);
    QTest::newRow("attribute values") << "<a x='" + QByteArray(1001, 'x') + "'/>" << int(PxXmlRefusal::ExpandsTooFar)
                                      << qint64(1000);
    const int attributes = PxXmlRefusal::TooManyAttributes;
    // The bound is for one element and not for a sum: the first has three attributes, the second
    // two, which is just allowed. The blanks around one "=" must not hide that attribute.
    QTest::newRow("attributes of one element") << QByteArray("<a><b x='1' y=\"2\" z = '3'/><c u='' v=''/></a>")
                                                << attributes << qint64(2);
    // The values hold "=", ">" and a quote of the other kind. Taken for markup, they would add
    // attributes or end the tag early, and the count would no longer be three.
    QTest::newRow("attributes of the document element") << QByteArray("<a x='=' y='>' z=\"'\">t</a>") << attributes
                                                        << qint64(2);
    const int text = PxXmlRefusal::TextTooLong;
    QTest::newRow("one text") << "<a>x<b/>" + QByteArray(11, 'x') + "</a>" << text << qint64(10);
    QTest::newRow("one text of blanks") << "<a><b/>" + QByteArray(11, ' ') + "<b/></a>" << text << qint64(10);
    // References are measured as they are written: 5, 4 and 5 characters make 14, though the text
    // they stand for has three.
    QTest::newRow("one text with references") << QByteArray("<a>&amp;&lt;&#10;</a>") << text << qint64(13);
    QTest::newRow("one attribute value") << "<a x='1' y=\"" + QByteArray(11, 'x') + "\"/>" << text << qint64(10);
    // Hyphens inside the comment look like the start of its end. They have to be counted when no
    // end follows: "-x-x-x-x-x" holds ten characters.
    QTest::newRow("one comment") << QByteArray("<a><!---x-x-x-x-x--></a>") << text << qint64(9);
    // Eight brackets and a letter make nine characters. All eight could begin the end of the
    // section until the letter shows that they do not.
    QTest::newRow("one character section") << "<a><![CDATA[" + QByteArray(8, ']') + "x]]></a>" << text << qint64(8);
    // The target and the blank after it count too: with nine question marks that makes 11. The
    // last "?" before the ">" belongs to the end.
    QTest::newRow("one instruction") << "<a><?p " + QByteArray(9, '?') + "?></a>" << text << qint64(10);
    const int names = PxXmlRefusal::NameTooLong;
    QTest::newRow("an element's name") << "<a><" + QByteArray(10, 'n') + "></" + QByteArray(10, 'n') + "></a>"
                                       << names << qint64(9);
    // A name of ten letters is refused at a bound of 11, so what stands around the name in the tag
    // is measured with it.
    QTest::newRow("an attribute's name") << "<a " + QByteArray(10, 'x') + "='1'/>" << names << qint64(11);
    // Blanks in an end tag count with its name, 11 in all. Without that, a tag could be stretched
    // without limit and no bound would see it.
    QTest::newRow("an end tag") << "<a><b></b" + QByteArray(10, ' ') + "></a>" << names << qint64(10);
    const int children = PxXmlRefusal::TooManyChildren;
    QTest::newRow("children") << "<a>" + QByteArray("<b/>").repeated(11) + "</a>" << children << qint64(10);
    // Five texts, five elements and the last text make 11 children. The texts inside the elements
    // belong to those and not to the count of their parent.
    QTest::newRow("children and texts") << "<a>" + QByteArray("x<b>y</b>").repeated(5) + "x</a>" << children
                                        << qint64(10);
    // An element costs the square of its number of attributes: 3 * 3 for the first and 1 for the
    // second, ten in all.
    QTest::newRow("attribute names compared") << QByteArray("<a><b x='1' y='2' z='3'/><c u='1'/></a>")
                                               << int(PxXmlRefusal::AttributesTooDense) << qint64(9);
    // Each element name costs one look-up for each declaration in scope, the declaring element's
    // own name included: four elements with two declarations make 8.
    QTest::newRow("names looked up through namespaces")
        << QByteArray("<a xmlns:p='u' xmlns:q='v'><p:b/><q:c/><d/></a>") << int(PxXmlRefusal::NamespacesTooDense)
        << qint64(7);
    // The scope grows inwards, so the outer three elements cost 1, 2 and 3. The innermost looks up
    // its own name and two prefixed attributes through three declarations, which is 9, and the sum
    // is 15.
    QTest::newRow("prefixed attributes looked up")
        << QByteArray("<a xmlns:p='u'><a2 xmlns:q='u'><a3 xmlns:r='u'><b p:x='1' q:y=''/></a3></a2></a>")
        << int(PxXmlRefusal::NamespacesTooDense) << qint64(14);
    // Four comments, four instructions, a section and two elements make 11 children of the inner
    // element. Its parent has just two, so the counts have to be kept level by level.
    QTest::newRow("children of a nested element")
        << "<a><b/><c>" + QByteArray("<!--c--><?p?>").repeated(4) + "<![CDATA[]]><d></d><e/></c></a>" << children
        << qint64(10);
}

// Each bound stops the one-pass reader as the tree grows past it, and not before; those
// of the shape stop the measure of the whole text too.
void tst_PxXmlReadRules::streamTreeStopsAtEachBound()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(qint64, bound);
    for (qint64 raise : {0, 1}) {
        PxXmlReadRules::Bounds bounds;
        // The bound under test gets the row's value and the others stay far from what the text
        // needs, so a refusal can come from one source. A text added to the rows has to fit these
        // loose values as well, the depth of 10 above all.
        bounds.maxDepth = int(kind == PxXmlRefusal::TooDeep ? bound + raise : 10);
        bounds.maxNodes = kind == PxXmlRefusal::TooManyNodes ? bound + raise : 1000;
        bounds.maxBytes = kind == PxXmlRefusal::ExpandsTooFar ? bound + raise : 100000;
        bounds.maxAttributes = kind == PxXmlRefusal::TooManyAttributes ? bound + raise : 100;
        bounds.maxTextChars = kind == PxXmlRefusal::TextTooLong ? bound + raise : 10000;
        bounds.maxChildren = kind == PxXmlRefusal::TooManyChildren ? bound + raise : 100;
        bounds.maxNameChars = kind == PxXmlRefusal::NameTooLong ? bound + raise : 1000;
        const bool work = kind == PxXmlRefusal::AttributesTooDense || kind == PxXmlRefusal::NamespacesTooDense;
        // One budget serves both kinds of name work, each counted for itself. With nothing granted
        // per character the floor is the whole budget, and the row's number is exact.
        bounds.nameWorkFloor = work ? bound + raise : 1000;
        bounds.nameWorkPerChar = 0;
        // Depends on the order of the refusal kinds: those from TooManyAttributes on are bounds of
        // the shape, which the measure of the whole text checks too. A kind added before it would
        // go unmeasured here.
        const bool shape = kind >= PxXmlRefusal::TooManyAttributes;
        if (shape) {
            const PxXmlRefusal whole = PxXmlReadRules::refusalOf(QString::fromUtf8(text), bounds);
            QCOMPARE(int(whole.kind()), raise ? int(PxXmlRefusal::None) : kind);
            QCOMPARE(whole.bound(), raise ? 0 : bound);
        }
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        QDomDocument doc;
        PxXmlStreamTree reader(bounds);
        // One more than the bound must be enough, for the same text, to build a tree.
        if (raise) {
            QCOMPARE(reader.read(&buffer, &doc), PxXmlStreamTree::Built);
            QVERIFY(!doc.documentElement().isNull());
            continue;
        }
        QCOMPARE(reader.read(&buffer, &doc), PxXmlStreamTree::Refused);
        QCOMPARE(int(reader.refusal().kind()), kind);
        QCOMPARE(reader.refusal().bound(), bound);
        // The document must be null, not merely without elements, so a caller cannot take the part
        // that was read for a result.
        QVERIFY(doc.isNull());
    }
}

// With a floor of 0 the budget is what the characters read so far have earned; with 0 per
// character it is the floor alone. Each row keeps to one of the two, so its numbers can be worked
// out by hand.
void tst_PxXmlReadRules::nameWorkKeepsItsBudget_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("floor");
    QTest::addColumn<qint64>("perChar");
    QTest::addColumn<int>("kind");
    const int attributes = PxXmlRefusal::AttributesTooDense;
    const int namespaces = PxXmlRefusal::NamespacesTooDense;
    const int none = PxXmlRefusal::None;
    // 40 attributes: 1,600 comparisons, more than the characters of the element itself.
    const QByteArray element = "<a>" + manyAttributes(40) + "</a>";
    QTest::newRow("attributes with little text before") << element << qint64(0) << qint64(1) << attributes;
    // The same element passes once 2000 characters of comment stand before it, as they have
    // already earned more than the 1600 comparisons. The order matters: text that comes after the
    // element could not pay for it.
    QTest::newRow("attributes after more text") << padding(2000) + element << qint64(0) << qint64(1) << none;
    QTest::newRow("attributes within six a character") << element << qint64(0) << qint64(6) << none;
    // Each element's name is compared with each attribute the document type declares.
    const QByteArray elements = "<a>" + QByteArray("<b/>").repeated(100) + "</a>";
    const QByteArray declared = "<!DOCTYPE a [<!ATTLIST b x CDATA #IMPLIED y CDATA #IMPLIED>]>";
    // Elements without attributes cost no comparison at all, so this row shows that the next one
    // is refused for the declared attributes and nothing else.
    QTest::newRow("elements alone") << elements << qint64(200) << qint64(0) << none;
    // The 100 elements and the document element, compared with two declared names each, make 202,
    // just past 200.
    QTest::newRow("elements compared with declared attributes") << declared + elements << qint64(200) << qint64(0)
                                                                 << attributes;
    // An entity's elements count where the entity is used, each time.
    const QByteArray uses = "<!DOCTYPE a [<!ENTITY e \"<b x='1' y='2' z='3'/>\">]><a>&e;&e;&e;&e;</a>";
    // One use costs 3 * 3 = 9 and four uses 36, so a floor of 35 refuses the text and the next
    // row's 36 lets it through. Counting the entity once, where it is declared, would give 9 and
    // miss this.
    QTest::newRow("an entity's attributes at each use") << uses << qint64(35) << qint64(0) << attributes;
    QTest::newRow("an entity's attributes within the budget") << uses << qint64(36) << qint64(0) << none;
    const QByteArray scoped = "<!DOCTYPE a [<!ENTITY e \"<b/><b/>\">]><a xmlns:p='u' xmlns:q='u'>&e;</a>";
    // The entity's two elements are declared where no namespace is in scope but used where two
    // are. With the document element that makes three names through two declarations, 6 in all.
    QTest::newRow("an entity's names looked up where it is used") << scoped << qint64(5) << qint64(0) << namespaces;
    QTest::newRow("an entity's names within the budget") << scoped << qint64(6) << qint64(0) << none;
}

// The work a parser does to tell names apart is counted, element by element and at each
// use of an entity, against a budget of its own plus one for each character read so far.
void tst_PxXmlReadRules::nameWorkKeepsItsBudget()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, floor);
    QFETCH(qint64, perChar);
    QFETCH(int, kind);
    PxXmlReadRules::Bounds bounds;
    bounds.nameWorkFloor = floor;
    bounds.nameWorkPerChar = perChar;
    const PxXmlRefusal whole = PxXmlReadRules::refusalOf(QString::fromUtf8(text), bounds);
    QCOMPARE(int(whole.kind()), kind);
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    // The measure that works through the device as it is read must reach the same verdict as the
    // one that had the whole text, or a text's fate would depend on the way it was opened.
    QCOMPARE(int(PxXmlShapeFilter::measure(&buffer, bounds).kind()), kind);
}

// A reader that takes a document piece by piece gets each piece whole, in order, and
// the tree keeps only the rest; the bounds still measure the whole text.
void tst_PxXmlReadRules::piecesLeaveTheTree()
{
    const QByteArray text("<r><a><b/>t<c x='1'/></a><!--n--><a2/>tail<s><d/></s></r>");
    QStringList pieces;
    // Writes each piece while it is handed over, since it leaves the tree afterwards. Answering
    // true asks for the next one.
    const auto take = [&pieces](const QDomNode &node) {
        QString piece;
        QTextStream stream(&piece);
        node.save(stream, -1);
        pieces << piece;
        return true;
    };
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    QDomDocument rest;
    QCOMPARE(PxXmlReadRules::readPieces(&buffer, 1, take, &rest), PxXmlStreamTree::Built);
    // The line break after the comment comes from QDom, which writes one there even with no
    // indentation asked for; the text itself has none.
    QCOMPARE(pieces, QStringList({"<a><b/>t<c x=\"1\"/></a>", "<!--n-->\n", "<a2/>", "tail", "<s><d/></s>"}));
    QCOMPARE(rest.toString(-1), QStringLiteral("<r/>"));

    // Deeper pieces: the children of the document element's children.
    pieces.clear();
    buffer.seek(0);
    QCOMPARE(PxXmlReadRules::readPieces(&buffer, 2, take, &rest), PxXmlStreamTree::Built);
    QCOMPARE(pieces, QStringList({"<b/>", "t", "<c x=\"1\"/>", "<d/>"}));
    // What lies above the chosen depth stays: the comment, the empty element and the text are
    // children of the document element, so they are not pieces here. The elements that held pieces
    // stay too, emptied.
    QCOMPARE(rest.toString(-1), QStringLiteral("<r><a/><!--n-->\n<a2/>tail<s/></r>"));

    // A handler that says no stops the reading.
    buffer.seek(0);
    int taken = 0;
    // The answer to the second piece is no, so the count stops at 2 although three more would
    // follow.
    QCOMPARE(PxXmlReadRules::readPieces(&buffer, 1, [&taken](const QDomNode &) { return ++taken < 2; }, &rest),
             PxXmlStreamTree::Stopped);
    QCOMPARE(taken, 2);

    // Pieces that leave the tree still count.
    PxXmlReadRules::Bounds bounds;
    // 100 elements and the document element make 101. None of them is held for long, but the bound
    // is about the text and not about what is in memory.
    bounds.maxNodes = 100;
    QBuffer flood;
    flood.setData("<r>" + QByteArray("<b/>").repeated(100) + "</r>");
    flood.open(QIODevice::ReadOnly);
    PxXmlStreamTree tree(bounds);
    tree.setHandler(1, [](const QDomNode &) { return true; });
    QDomDocument doc;
    QCOMPARE(tree.read(&flood, &doc), PxXmlStreamTree::Refused);
    QCOMPARE(tree.refusal().kind(), PxXmlRefusal::TooManyNodes);

    // One piece holds at most its own bound of nodes, however many the text may hold;
    // those left go (with what counted since the last piece: the next one's start).
    for (int most : {10, 11}) {
        PxXmlReadRules::Bounds pieceBounds;
        pieceBounds.maxPieceNodes = most;
        QBuffer pages;
        // The first page makes 9 nodes, or 10 with the document element that was counted before
        // it; the next hundred make 4 each, and the last makes 11. So a bound of 10 lets 101 pages
        // through and stops in the last one, while 11 lets all 102 through. Together the small
        // pages are far beyond both, which shows that the count starts again after each piece.
        pages.setData("<r><p>" + QByteArray("<b/>").repeated(8) + "</p>"
                      + QByteArray("<p><b/><b/><b/></p>").repeated(100) + "<p>" + QByteArray("<b/>").repeated(10)
                      + "</p></r>");
        pages.open(QIODevice::ReadOnly);
        PxXmlStreamTree byPieces(pieceBounds);
        int taken = 0;
        byPieces.setHandler(1, [&taken](const QDomNode &) { return ++taken > 0; });
        QCOMPARE(byPieces.read(&pages, &doc), most == 10 ? PxXmlStreamTree::Refused : PxXmlStreamTree::Built);
        QCOMPARE(taken, most == 10 ? 101 : 102);
        QCOMPARE(byPieces.refusal().bound(), most == 10 ? qint64(10) : qint64(0));
    }
}

// A text read a piece at a time may hold as many nodes as its size allows; the tree
// holds one piece at a time, and no tree more than its bound.
void tst_PxXmlReadRules::piecesHoldMoreThanATree()
{
    QByteArray text = "<a>" + padding(5 << 20) + ("<g>" + QByteArray("<b/>").repeated(1000) + "</g>").repeated(600)
                      + "</a>";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    int pieces = 0;
    QDomDocument rest;
    // The comment is a piece too. It must be answered with true for the reading to go on, but it
    // is not counted, which leaves the 600 groups.
    const auto take = [&pieces](const QDomNode &node) { return node.isComment() || ++pieces > 0; };
    QCOMPARE(PxXmlReadRules::readPieces(&buffer, 1, take, &rest), PxXmlStreamTree::Built);
    QCOMPARE(pieces, 600);

    // Pieces a handler keeps stay held: the tree's bound counts them.
    for (PxXmlStreamTree::Pieces kept : {PxXmlStreamTree::PiecesLeave, PxXmlStreamTree::PiecesKept}) {
        PxXmlReadRules::Bounds bounds;
        bounds.maxTreeNodes = 50;
        QBuffer many;
        many.setData("<r>" + QByteArray("<p><b/><b/></p>").repeated(100) + "</r>");
        many.open(QIODevice::ReadOnly);
        PxXmlStreamTree tree(bounds);
        // A piece holds 3 nodes and the hundred together 300. Where pieces leave, one at a time is
        // held and 50 is plenty; where the handler keeps them, they add up until the bound stops
        // the reading.
        tree.setHandler(1, [](const QDomNode &) { return true; }, kept);
        QDomDocument doc;
        const bool leave = kept == PxXmlStreamTree::PiecesLeave;
        QCOMPARE(tree.read(&many, &doc), leave ? PxXmlStreamTree::Built : PxXmlStreamTree::Refused);
        QCOMPARE(tree.refusal().bound(), leave ? qint64(0) : qint64(50));
    }
}

// Each reason reaches the user in the user's language; the log keeps it in English.
void tst_PxXmlReadRules::refusalsTellTheUser()
{
    const QList<PxXmlRefusal> refusals{
        PxXmlRefusal(PxXmlRefusal::TooDeep, 256), PxXmlRefusal(PxXmlRefusal::TooManyNodes, 500000),
        PxXmlRefusal(PxXmlRefusal::TooLarge, PxXmlReadRules::MaxTextBytes),
        PxXmlRefusal(PxXmlRefusal::ExpandsTooFar, 16777216), PxXmlRefusal(PxXmlRefusal::NotUnderstood, 0),
        PxXmlRefusal(PxXmlRefusal::SelfReference, 0, QStringLiteral("e")),
        PxXmlRefusal(PxXmlRefusal::AttributesTooDense, 20000000), PxXmlRefusal(PxXmlRefusal::NamespacesTooDense, 20000000)};
    // Taken before the translator is installed, because userText() translates when it is called;
    // later there would be nothing to compare with.
    QStringList english;
    for (const PxXmlRefusal &refusal : refusals)
        english << refusal.userText();
    QCOMPARE(english.first(), QStringLiteral("it is nested deeper than 256 levels"));
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(PX_BINARY_DIR "/langs/PlurexPro_ru.qm")));
    QCoreApplication::installTranslator(&translator);
    for (int i = 0; i < refusals.size(); ++i) {
        // A text that merely differs is not enough: it must hold Cyrillic letters, so an entry
        // left without a translation is noticed.
        const QString russian = refusals.at(i).userText();
        QVERIFY2(russian != english.at(i) && russian.contains(QRegularExpression("[\\x{0430}-\\x{044f}]")),
                 qPrintable(russian));
        // Checked while the translator is installed, so it proves that the wording for the log
        // does not go through it.
        QVERIFY2(refusals.at(i).text().startsWith("XML not read: "), qPrintable(refusals.at(i).text()));
    }
    // The third entry is the size bound. 536870912 does not contain "512", so the user must be
    // told the size in mebibytes and not in bytes; the position in the list matters.
    QVERIFY(refusals.at(2).userText().contains(QStringLiteral("512")));
    // Later tests compare messages in English and need the application as it was.
    QCoreApplication::removeTranslator(&translator);
}

void tst_PxXmlReadRules::hostileShapeIsRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    const QByteArray flood = manyAttributes(50000);
    const QString attributes("more than 1000 attributes");
    QTest::newRow("50000 attributes") << "<a>" + flood + "</a>" << attributes;
    QTextCodec *utf16 = QTextCodec::codecForName("UTF-16LE");
    // The text is encoded before it is measured, with its byte order mark in front. A measure that
    // looked at bytes would see a zero after each letter and recognise no attribute.
    QTest::newRow("50000 attributes in utf-16")
        << "\xff\xfe" + utf16->fromUnicode(QString::fromLatin1("<a>" + flood + "</a>")) << attributes;
    QTest::newRow("50000 attributes in windows-1251")
        << "<?xml version='1.0' encoding='windows-1251'?><a>\xe0" + flood + "</a>" << attributes;
    // The quotes and the "<b" inside the section are plain characters. A measure that took one of
    // them for the start of a value would swallow the attributes that follow and let them through.
    QTest::newRow("50000 attributes after quotes in a section")
        << "<a><![CDATA[\"'<b x=\"]]>" + flood + "</a>" << attributes;
    QTest::newRow("50000 attributes after quotes in a comment") << "<a><!-- ' \" <b -->" + flood + "</a>" << attributes;
    QTest::newRow("50000 attributes after quotes in a value") << "<a x='\"' y=\"'\">" + flood + "</a>" << attributes;
    // The instruction in the subset holds a "]" and a quote. Neither may end the subset or open a
    // literal, or the content after the document type would be read as part of it.
    QTest::newRow("attributes behind an instruction of the document type")
        << "<!DOCTYPE a [<?p ]\" ?><!ENTITY e 'x'>]><a>&e;" + flood + "</a>" << attributes;
    // The content holds one reference and no attribute. The 1001 come from the entity, one more
    // than an element may have.
    QTest::newRow("attributes made by an entity") << withEntity(manyAttributes(1001), "&e;") << attributes;
    // An element and a comment on each turn make 120000 children of one parent, with 180000 well
    // below the bound of nodes. The comments keep texts from joining and differ in content and
    // length.
    QByteArray comments = "<a>";
    for (int i = 0; i < 60000; ++i)
        comments += "<b/><!--" + QByteArray::number(i * 7919 % 1000) + "-->";
    QTest::newRow("120000 children between comments") << comments + "</a>" << "more than 100000 children";
    // Twice a text of 20 MiB, but more than entities may add to any text.
    QTest::newRow("entities of a large text") << expandedBy(20 << 20, 17 << 20) << "larger than 16777216";
    // A page of 24 MB in a file of 198 KB: each element just within the attribute bound.
    QTest::newRow("3000 elements of 999 attributes") << grouped(manyAttributes(999), 3000)
                                                     << "comparisons of their names";
    // Its declaring elements alone compare more names than a text of its size may.
    QTest::newRow("50 levels declaring 999 namespaces each, 40000 elements under them")
        << PxHostileXml::namespaceFlood(50, 999, 40000) << "comparisons of their names";
    // The declaring elements compare at most about 200 * 200 names each, 10 million for the 250.
    // Up to 50000 declarations are then in scope for each of the 40000 elements, about two billion
    // look-ups, so here the look-ups are what has to stop the text.
    QTest::newRow("250 levels declaring 200 namespaces each, 40000 elements under them")
        << PxHostileXml::namespaceFlood(250, 200, 40000) << "look-ups through namespace declarations";
}

// A text beyond the fixed bounds of its shape is refused by every reader before a
// parser takes it, quickly, whatever else it holds; measured alone as well.
void tst_PxXmlReadRules::hostileShapeIsRefusedAtOnce()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    const QRegularExpression logged("XML not read: .*" + QRegularExpression::escape(reason));
    for (int reader = 0; reader < 5; ++reader) {
        // The CPU time of this thread: the measure's work, however busy the machine is.
        const qint64 before = PxThreadCpu::milliseconds();
        QDomDocument doc;
        QString message;
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        // The last turn measures the text without reading it and logs nothing. To expect a warning
        // there would fail the test.
        if (reader < 4)
            QTest::ignoreMessage(QtWarningMsg, logged);
        PxXmlRefusal refusal;
        switch (reader) {
        case 0:
            QVERIFY(!PxXmlReadRules::readTree(doc, text, QString(), &refusal, &message));
            break;
        case 1:
            QVERIFY(!PxXmlReadRules::setContent(doc, text, false, &message));
            break;
        case 2:
            QVERIFY(!PxXmlReadRules::setContent(doc, &buffer, false, &message));
            break;
        case 3: {
            // The result can be Unread as well: a text with entities of its own is not measured
            // while its start tags are read. The reading of the whole text that a caller would try
            // next must then refuse it, and it also logs the one warning expected.
            PxXmlStreamTree::Result result = PxXmlReadRules::readStartTags(
                &buffer, 2, [](const QString &) { return true; }, &refusal);
            // A text that declares entities is measured once read whole.
            if (result == PxXmlStreamTree::Unread && text.startsWith("<!DOCTYPE")
                && !PxXmlReadRules::readTree(doc, text, QString(), &refusal))
                result = PxXmlStreamTree::Refused;
            QCOMPARE(result, PxXmlStreamTree::Refused);
            message = refusal.text();
            break;
        }
        default:
            // No document and no parser take part here, so this turn shows that the shape alone is
            // enough to refuse the text.
            message = PxXmlReadRules::refusalOfShape(text).text();
            break;
        }
        QVERIFY2(message.startsWith("XML not read: ") && message.contains(reason),
                 qPrintable(QString::number(reader) + ": " + message));
        const qint64 spent = PxThreadCpu::milliseconds() - before;
        QVERIFY2(spent < 3000 * PxMeasuredRun::CpuFactor, qPrintable(QString::number(reader) + ": " + QString::number(spent)));
        QVERIFY(doc.documentElement().isNull());
    }
}

// A text of 300 MiB of letters in one node is refused by the one-pass reader within
// 300 MiB (its bound: 64 Mi characters), and by the whole-text reader before it reads it.
void tst_PxXmlReadRules::longTextIsRefusedWithinMemory()
{
    QString outcome;
    // Memory is judged by the peak, which does not fall again once reached. What the tests before
    // this one used would hide the rise, so the work is kept apart from them.
    const bool ok = PxIsolatedRun::succeeds(
        [] {
            // "<a>" and letters with a few others, made as they are read.
            class Letters : public QIODevice
            {
            public:
                bool isSequential() const override { return false; }
                qint64 size() const override { return qint64(300) << 20; }
                bool seek(qint64 to) override
                {
                    m_at = to;
                    return QIODevice::seek(to);
                }

            protected:
                qint64 readData(char *data, qint64 most) override
                {
                    const qint64 n = qMin(most, size() - m_at);
                    // The first three bytes open the document element and the rest are letters,
                    // mixed so that they do not repeat simply. The products stay far within 64
                    // bits at 300 MiB. The element is never closed, which does not matter as the
                    // bound is reached long before the end.
                    for (qint64 i = 0; i < n; ++i, ++m_at)
                        data[i] = m_at < 3 ? "<a>"[m_at] : char('a' + m_at * 7919 % 97 % 26);
                    return n > 0 ? n : -1;
                }
                qint64 writeData(const char *, qint64) override { return -1; }

            private:
                qint64 m_at = 0;
            };
            // The peak before the work, so the rise leaves out what the process needed to start.
            const qint64 before = PxPeakMemory::mebibytes();
            bool refused = true;
            for (bool streamed : {true, false}) {
                Letters letters;
                letters.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
                QDomDocument doc;
                PxXmlRefusal refusal;
                QString message;
                // Once one reader has failed to refuse, the condition is settled and the next one
                // is not started, which spares the memory of a reading that went wrong.
                refused = refused
                          && !(streamed ? PxXmlReadRules::readTree(doc, &letters, QString(), &refusal)
                                        : PxXmlReadRules::setContent(doc, &letters, false, &message));
                // The one-pass reader tells the kind; the other has its message alone, where
                // 67108864 is 64 Mi characters.
                refused = refused && (streamed ? refusal.kind() == PxXmlRefusal::TextTooLong
                                               : message.contains("more than 67108864 characters"));
            }
            const qint64 rise = PxPeakMemory::mebibytes() - before;
            qWarning("text of 300 MiB: refused %d, peak rise %lld MiB", int(refused), rise);
            // Decoded whole, the text would take 600 MiB at two bytes a character, so a rise below
            // this limit shows that neither reader did that.
            return refused && rise < 300 * PxMeasuredRun::MemoryFactor;
        },
        60000, &outcome);
    QVERIFY2(ok, qPrintable(outcome));
}

void tst_PxXmlReadRules::largeShapesStayWithinBounds_data()
{
    // The first four columns go straight to RepeatedDevice, which repeats the unit. The rows
    // therefore hold at most a unit each, 1 MiB or a page of about 1.8 MB, in place of the whole
    // text.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("depth"); // of the pieces taken; 0: the whole tree
    QTest::addColumn<QString>("reason");
    const QByteArray mebibyte(1 << 20, 'n');
    const QString name = QString("a name of more than %1 characters").arg(PxXmlReadRules::MaxNameChars);
    QTest::newRow("an element's name of 200 MiB") << QByteArray("<") << mebibyte << 200 << QByteArray("/>") << 0
                                                  << name;
    QTest::newRow("an attribute's name of 200 MiB") << QByteArray("<a ") << mebibyte << 200 << QByteArray("='1'/>")
                                                    << 0 << name;
    // 270 MB: a lesson's pages, each within a page's bound of nodes, taken as the lesson
    // reader takes them: the text's own bound of nodes stops it.
    QTest::newRow("150 pages of 450000 nodes each")
        << QByteArray("<Version_20130212><Project name='p'>") << "<Page name='p'>" + grouped("<x/>", 450000) + "</Page>"
        << 150 << QByteArray("</Project></Version_20130212>") << 2
        << QString("more than %1").arg(PxXmlReadRules::MostNodes);
}

// The largest shapes that held before still hold: refused within the memory of a tree,
// in seconds, whether read whole or a piece at a time.
void tst_PxXmlReadRules::largeShapesStayWithinBounds()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, unit);
    QFETCH(int, count);
    QFETCH(QByteArray, tail);
    QFETCH(int, depth);
    QFETCH(QString, reason);
    QString outcome;
    const bool refused = PxMeasuredRun::succeeds(
        [&] {
            // Made inside the measured work and read without a buffer, so that nothing but the
            // reader and one unit adds to the memory.
            RepeatedDevice device(head, unit, count, tail);
            device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            QDomDocument doc;
            PxXmlRefusal refusal;
            const bool read = depth == 0 ? PxXmlReadRules::readTree(doc, &device, QString(), &refusal)
                                         : PxXmlReadRules::readPieces(
                                               &device, depth, [](const QDomNode &) { return true; }, &doc, &refusal)
                                               == PxXmlStreamTree::Built;
            // A reading that fails for another cause, such as an error of the parser, does not
            // count as refused: the reason must name the bound of the row.
            return !read && refusal.text().contains(reason);
        },
        300, 60000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

// The names of the document element's children are read without a tree of them, and
// the reading stops where the caller says; the shape and the nodes are still measured.
void tst_PxXmlReadRules::startTagsAreReadWithoutATree()
{
    QByteArray text("<r><Page><x><y/></x></Page><!--c-->t<Project name='p'><Page/></Project><z/></r>");
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QStringList names;
    const auto take = [&names](const QString &name) {
        names << name;
        return name != QLatin1String("Project");
    };
    // The depth counts the document element as 1, so its children are at 2; readPieces() calls the
    // same children depth 1. The answer to Project is no, and the element after it is not told.
    QCOMPARE(PxXmlReadRules::readStartTags(&buffer, 2, take), PxXmlStreamTree::Stopped);
    QCOMPARE(names, QStringList({"Page", "Project"}));
    buffer.seek(0);
    names.clear();
    // One level deeper there are two names under different parents. The handler agrees to both, so
    // the text is read to its end; the same name at another depth is not told.
    QCOMPARE(PxXmlReadRules::readStartTags(&buffer, 3, take), PxXmlStreamTree::Built);
    QCOMPARE(names, QStringList({"x", "Page"}));

    // A text is measured up to where the caller stops, and a piece beyond it.
    QByteArray deep = "<r><Project/>" + padding(100000) + nested(300) + "</r>";
    QBuffer after(&deep);
    after.open(QIODevice::ReadOnly);
    QCOMPARE(PxXmlReadRules::readStartTags(&after, 2, take), PxXmlStreamTree::Stopped);
    // Proves that the reading stopped early and did not go through the text to drop the rest of
    // it.
    QVERIFY(after.pos() < deep.size());
    // The same elements with the nesting first: it lies on the way to Project, so it is measured
    // and refused, though the caller asked for names at depth 2 alone.
    QByteArray before = "<r>" + nested(300) + "<Project/></r>";
    QBuffer first(&before);
    first.open(QIODevice::ReadOnly);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XML not read: it nests deeper than 256 levels"));
    PxXmlRefusal refusal;
    QCOMPARE(PxXmlReadRules::readStartTags(&first, 2, take, &refusal), PxXmlStreamTree::Refused);
    QCOMPARE(refusal.kind(), PxXmlRefusal::TooDeep);
    // The text ends with two elements open. That passes no bound, so it is neither refused nor
    // complete but a third result, which leaves it to the caller to have it read in another way.
    QByteArray broken = "<r><Page>";
    QBuffer unread(&broken);
    unread.open(QIODevice::ReadOnly);
    QCOMPARE(PxXmlReadRules::readStartTags(&unread, 2, take), PxXmlStreamTree::Unread);
}

// The tag is expected from its name up to the ">" that ends it, with the "/" of an empty element,
// quotes and blanks as written. An empty string stands for a tag that could not be told.
void tst_PxXmlReadRules::outermostTagIsToldAsMeasured_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("tag");
    QTest::newRow("empty element") << QByteArray("<svg a='1' b=\"x>y\"/>") << "svg a='1' b=\"x>y\"/";
    // The tag inside the comment comes first in the text but is no element. The line break within
    // the real tag has to survive.
    QTest::newRow("after a declaration and a comment")
        << QByteArray("<?xml version='1.0'?><!-- <c d='1'> --><svg\n w='1'><g h='2'/></svg>") << "svg\n w='1'";
    QTest::newRow("references kept as written") << QByteArray("<svg a='&amp;&#65;'><g/></svg>") << "svg a='&amp;&#65;'";
    QTest::newRow("a document type without declarations")
        << QByteArray("<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'x.dtd'><svg w='2'/>") << "svg w='2'/";
    // What the attribute holds depends on the declaration, so the tag as written would say too
    // little, and none is told.
    QTest::newRow("declarations of its own") << QByteArray("<!DOCTYPE svg [<!ENTITY w '9'>]><svg w='&w;'/>")
                                             << QString();
    // The quote never closes and the tag never ends. The part read so far must not be given as if
    // it were the whole tag.
    QTest::newRow("ends inside the tag") << QByteArray("<svg a='1' b='") << QString();
    QTest::newRow("more attributes than a tag may hold") << "<svg" + manyAttributes(50000) + "/>" << QString();
    QTextCodec *utf16 = QTextCodec::codecForName("UTF-16LE");
    QTest::newRow("utf-16") << "\xff\xfe" + utf16->fromUnicode(QStringLiteral("<svg w='\u0436'/>"))
                            << QStringLiteral("svg w='\u0436'/");
}

// The measure tells the outermost element's start tag as it reads it.
void tst_PxXmlReadRules::outermostTagIsToldAsMeasured()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, tag);
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    // QString compares a null string equal to an empty one, so the rows without a tag accept
    // either.
    QCOMPARE(PxXmlReadRules::outermostTag(&buffer), tag);
}

// Makes a main() with a QCoreApplication and no windows, so the tests run without a display; the
// application is also what the translator is installed on.
QTEST_GUILESS_MAIN(tst_PxXmlReadRules)
void tst_PxXmlReadRules::declaringTextsKeepAFixedSize_data()
{
    // In the first row the entities would double a large text. In the second a single use adds one
    // character, so only the size of the text can be the reason to refuse it.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("entities");
    QTest::newRow("entities doubling 100 MiB") << (qint64(100) << 20) << true;
    QTest::newRow("one use of an entity in 17 MiB") << (qint64(17) << 20) << false;
}

// Entities are measured only on a text decoded whole, so a text that declares its own
// is refused beyond a fixed size at once, from its start, whatever its entities make.
void tst_PxXmlReadRules::declaringTextsKeepAFixedSize()
{
    QFETCH(qint64, size);
    QFETCH(bool, entities);
    // Built once and shared by the three readers, outside the measured work, so that making 100
    // MiB of text is not charged to them.
    const QByteArray text = entities ? expandedBy(size, 2 * size) : withEntity("x", padding(size) + "&e;");
    const QString reason = QString("declares entities of its own and is larger than %1").arg(PxXmlReadRules::MaxDeclaringBytes);
    for (int reader = 0; reader < 3; ++reader) {
        QString outcome;
        const bool refused = PxMeasuredRun::succeeds(
            [&text, &reason, reader] {
                QDomDocument doc;
                QString message;
                QBuffer buffer;
                buffer.setData(text);
                buffer.open(QIODevice::ReadOnly);
                const bool read = reader == 0   ? PxXmlReadRules::readTree(doc, &buffer, QString(), nullptr, &message)
                                  : reader == 1 ? PxXmlReadRules::setContent(doc, text, false, &message)
                                                : PxXmlReadRules::setContent(doc, &buffer, false, &message);
                // The reason names the fixed size, so a refusal for what the entities expand to
                // would fail. The limits given to the run are far tighter than those of
                // largeShapesStayWithinBounds(): a reader that decoded the text before it looked
                // at the declarations should not fit them.
                return !read && message.contains(reason);
            },
            32, 2000, &outcome);
        QVERIFY2(refused, qPrintable(QString::number(reader) + ": " + outcome));
    }
}

#include "tst_pxxmlreadrules.moc"

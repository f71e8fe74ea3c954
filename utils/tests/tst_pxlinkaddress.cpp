/*
 * Runs tables of addresses through PxLinkAddress and compares what comes out. links() checks both
 * uses of one address: forPackage() gives the text to store, empty when the target is refused, and
 * forOpening() gives a QUrl that is valid only for what may be opened. pictures() repeats the
 * first check with the rules for pictures, and browserReading() checks the reading and the scheme
 * on which the other expectations lean.
 */
#include <QtTest>

#include "pxlinkaddress.h"

// Link addresses as a lesson may hold them, spelled as a browser still runs or opens
// them: only web, mail and file-transfer addresses and files of the package get through.
class tst_PxLinkAddress : public QObject
{
    Q_OBJECT
private slots:
    void links_data();
    void links();
    void pictures_data();
    void pictures();
    void browserReading_data();
    void browserReading();
};

void tst_PxLinkAddress::links_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("packaged"); // empty: the link loses its target
    // Apart from packaged, because files of the package keep their target but are not opened as an
    // address.
    QTest::addColumn<bool>("opens");

    QTest::newRow("http") << "http://example.com/a?b=1&c=2" << "http://example.com/a?b=1&c=2" << true;
    QTest::newRow("https in capitals") << "HTTPS://Example.com/" << "HTTPS://Example.com/" << true;
    QTest::newRow("mailto") << "mailto:teacher@school.org" << "mailto:teacher@school.org" << true;
    QTest::newRow("ftp") << "ftp://files.school.org/a.pdf" << "ftp://files.school.org/a.pdf" << true;
    QTest::newRow("http with blanks around") << " \thttp://example.com/ \n" << "http://example.com/" << true;
    // The tab is dropped before the scheme is read, so "ht", tab, "tp" is plain http and the
    // stored address no longer holds the tab.
    QTest::newRow("http with a tab in the scheme") << "ht\ttp://example.com/" << "http://example.com/" << true;
    QTest::newRow("file of the package") << "page2.html" << "page2.html" << false;
    QTest::newRow("file in a folder of the package") << "test1/map.png" << "test1/map.png" << false;
    // The path goes one folder down and one up, ending at the top of the package without passing
    // above it, so it is kept as written.
    QTest::newRow("down and up again") << "test1/../page2.html" << "test1/../page2.html" << false;
    QTest::newRow("place on the page") << "#part" << "#part" << false;
    // A colon ends a scheme only when nothing but scheme characters stand before it. Here a slash
    // comes first, in the next row a question mark, so both addresses are relative.
    QTest::newRow("colon after a slash is relative") << "notes/a:b.html" << "notes/a:b.html" << false;
    QTest::newRow("colon in the query is relative") << "page.html?x=javascript:1" << "page.html?x=javascript:1"
                                                     << false;
    QTest::newRow("blank before the colon is relative") << "javascript :alert(1)" << "javascript :alert(1)" << false;
    // A percent-encoded colon or letter is not decoded when the scheme is looked for, so these
    // stay names of files. Dots are treated otherwise: "%2e%2E" further down counts as "..".
    QTest::newRow("percent-encoded colon is a file name") << "javascript%3Aalert(1)" << "javascript%3Aalert(1)"
                                                          << false;
    QTest::newRow("percent-encoded first letter is a file name") << "%6Aavascript:alert(1)"
                                                                 << "%6Aavascript:alert(1)" << false;
    // written escaped, the reference is read as the characters it is made of
    QTest::newRow("entity-like colon is a file name") << "javascript&#58;alert(1)" << "javascript&#58;alert(1)"
                                                      << false;
    QTest::newRow("Cyrillic a in the scheme is a file name") << QString::fromUtf8("j\u0430vascript:alert(1)")
                                                             << QString::fromUtf8("j\u0430vascript:alert(1)") << false;

    QTest::newRow("javascript") << "javascript:alert(document.domain)" << "" << false;
    QTest::newRow("javascript mixed case after blanks") << "  JaVaScRiPt:alert(1)" << "" << false;
    QTest::newRow("javascript with a tab") << "java\tscript:alert(1)" << "" << false;
    QTest::newRow("javascript with a newline") << "java\nscript:alert(1)" << "" << false;
    QTest::newRow("javascript with a carriage return") << "java\rscript:alert(1)" << "" << false;
    QTest::newRow("javascript after control characters") << QString("\x01\x1f") + "javascript:alert(1)" << ""
                                                          << false;
    // The zero character is added as a QChar because a literal holding it would end there. Unlike
    // the blank in "javascript :", a zero or delete character inside the word costs the link its
    // target.
    QTest::newRow("javascript with a control character inside") << QString("java") + QChar(0) + "script:alert(1)"
                                                                << "" << false;
    QTest::newRow("javascript with a delete inside") << QString("java") + QChar(0x7f) + "script:alert(1)" << ""
                                                     << false;
    QTest::newRow("vbscript") << "vbscript:msgbox(1)" << "" << false;
    QTest::newRow("data markup") << "data:text/html,<script>alert(1)</script>" << "" << false;
    QTest::newRow("data markup in base64") << "data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==" << ""
                                           << false;
    QTest::newRow("data picture as a link") << "data:image/png;base64,iVBORw0KGgo=" << "" << false;
    QTest::newRow("file") << "file:///etc/passwd" << "" << false;
    QTest::newRow("Windows drive") << "C:\\Windows\\win.ini" << "" << false;
    QTest::newRow("about") << "about:blank" << "" << false;
    QTest::newRow("protocol-relative") << "//evil.example/x" << "" << false;
    // Backslashes count as slashes, as browsers read them in web addresses, so this row and the
    // next name another host just like two plain slashes.
    QTest::newRow("protocol-relative with backslashes") << "\\\\evil.example\\x" << "" << false;
    QTest::newRow("slash and backslash") << "/\\evil.example/x" << "" << false;
    QTest::newRow("absolute path of the server") << "/admin/delete" << "" << false;
    QTest::newRow("above the package") << "../secret.html" << "" << false;
    QTest::newRow("above the package in percent dots") << "%2e%2E/secret.html" << "" << false;
    // Depth is followed step by step: "a" leads to 1, the first ".." back to 0 and the second to
    // -1, which is above the package.
    QTest::newRow("above the package after a folder") << "a/../../secret.html" << "" << false;
    QTest::newRow("above the package with backslashes") << "a\\..\\..\\secret.html" << "" << false;
    QTest::newRow("empty") << "" << "" << false;
    QTest::newRow("blanks only") << " \t\n " << "" << false;
}

void tst_PxLinkAddress::links()
{
    QFETCH(QString, address);
    QFETCH(QString, packaged);
    QFETCH(bool, opens);
    QCOMPARE(PxLinkAddress::forPackage(address), packaged);
    // Given the raw address and not the packaged one, so forOpening() has to refuse and tidy up by
    // itself.
    const QUrl opened = PxLinkAddress::forOpening(address);
    QCOMPARE(opened.isValid(), opens);
    // An address that does not open has no QUrl scheme to compare. The scheme is lowered because
    // scheme() answers in lower case, even for an address typed in capitals.
    if (opens)
        QCOMPARE(opened.scheme().toLower(), PxLinkAddress::scheme(address));
}

void tst_PxLinkAddress::pictures_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("kept");
    QTest::newRow("file of the package") << "map.png" << true;
    QTest::newRow("web picture") << "https://example.com/map.png" << true;
    // The same data address is refused as a link in links_data(); only the Picture use lets it
    // through.
    QTest::newRow("PNG data") << "data:image/png;base64,iVBORw0KGgo=" << true;
    QTest::newRow("JPEG data in capitals") << " DATA:IMAGE/JPEG;base64,/9j/4AAQ" << true;
    // An SVG picture can carry script, as the onload here does, so being of an image type is not
    // enough for data to be kept.
    QTest::newRow("SVG data") << "data:image/svg+xml,<svg onload='alert(1)'/>" << false;
    QTest::newRow("markup data") << "data:text/html,<script>alert(1)</script>" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("file") << "file:///home/teacher/map.png" << false;
    QTest::newRow("above the package") << "../map.png" << false;
}

void tst_PxLinkAddress::pictures()
{
    QFETCH(QString, address);
    QFETCH(bool, kept);
    // A kept picture is expected in its browser reading: the JPEG row loses its leading blank but
    // keeps its capitals. The reading itself is checked by browserReading() below.
    QCOMPARE(PxLinkAddress::forPackage(address, PxLinkAddress::Picture),
             kept ? PxLinkAddress::browserReading(address) : QString());
}

void tst_PxLinkAddress::browserReading_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("scheme");
    QTest::newRow("plain") << "http://a.b/" << "http://a.b/" << "http";
    QTest::newRow("blanks and controls at both ends") << QString("\x02 ") + "Mailto:x@y" + QString(" \x1f")
                                                      << "Mailto:x@y" << "mailto";
    // Tab, line feed and carriage return vanish wherever they stand, giving "java script:x". The
    // blank in the middle stays, and as it is no scheme character the address has no scheme.
    QTest::newRow("tabs and line breaks anywhere") << "j\ta\nv\ra script:x" << "java script:x" << "";
    // U+00A0 is not among the blanks cut from the ends. It stays as the first character, and since
    // a scheme must begin with a letter, none is found.
    QTest::newRow("no-break space is kept") << QString(QChar(0xa0)) + "javascript:x"
                                            << QString(QChar(0xa0)) + "javascript:x" << "";
    QTest::newRow("digit first is no scheme") << "1http:x" << "1http:x" << "";
    // After the first letter a scheme may also hold plus, minus and dot, so all of "a+b-c.d"
    // belongs to it.
    QTest::newRow("scheme characters") << "a+b-c.d:x" << "a+b-c.d:x" << "a+b-c.d";
}

void tst_PxLinkAddress::browserReading()
{
    QFETCH(QString, address);
    QFETCH(QString, reading);
    QFETCH(QString, scheme);
    QCOMPARE(PxLinkAddress::browserReading(address), reading);
    // scheme() also gets the raw address, so it must apply the browser reading itself: the
    // "Mailto" row begins with a control character and a blank and still has to give "mailto".
    QCOMPARE(PxLinkAddress::scheme(address), scheme);
}

QTEST_GUILESS_MAIN(tst_PxLinkAddress)
#include "tst_pxlinkaddress.moc"

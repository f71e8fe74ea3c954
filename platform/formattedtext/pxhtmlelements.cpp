/*
 * Answers questions about element and entity names from fixed lists. It keeps no state, so calls
 * may come in any order. Most answers are one pass of isOneOf over a list written in place, while
 * isInline, isTableDisplay and allowedIn build on the other answers. Each name isKnown lists is in
 * exactly one of the inline, block and hidden lists, except img and br, which are in none. An
 * element added to one list therefore has to go into isKnown too. Entities are found by binary
 * search in a sorted table.
 */
#include "pxhtmlelements.h"

#include <QLatin1String>
#include <algorithm>

namespace {

// The named entities Qt's reader knows, in the order of their names.
const struct NamedEntity { const char *name; ushort code; } Entities[] = {
    {"AElig", 0x00c6}, {"AMP", 0x0026}, {"Aacute", 0x00c1}, {"Acirc", 0x00c2}, {"Agrave", 0x00c0},
    {"Alpha", 0x0391}, {"Aring", 0x00c5}, {"Atilde", 0x00c3}, {"Auml", 0x00c4}, {"Beta", 0x0392},
    {"Ccedil", 0x00c7}, {"Chi", 0x03a7}, {"Dagger", 0x2021}, {"Delta", 0x0394}, {"ETH", 0x00d0},
    {"Eacute", 0x00c9}, {"Ecirc", 0x00ca}, {"Egrave", 0x00c8}, {"Epsilon", 0x0395}, {"Eta", 0x0397},
    {"Euml", 0x00cb}, {"GT", 0x003e}, {"Gamma", 0x0393}, {"Iacute", 0x00cd}, {"Icirc", 0x00ce},
    {"Igrave", 0x00cc}, {"Iota", 0x0399}, {"Iuml", 0x00cf}, {"Kappa", 0x039a}, {"LT", 0x003c},
    {"Lambda", 0x039b}, {"Mu", 0x039c}, {"Ntilde", 0x00d1}, {"Nu", 0x039d}, {"OElig", 0x0152},
    {"Oacute", 0x00d3}, {"Ocirc", 0x00d4}, {"Ograve", 0x00d2}, {"Omega", 0x03a9}, {"Omicron", 0x039f},
    {"Oslash", 0x00d8}, {"Otilde", 0x00d5}, {"Ouml", 0x00d6}, {"Phi", 0x03a6}, {"Pi", 0x03a0},
    {"Prime", 0x2033}, {"Psi", 0x03a8}, {"QUOT", 0x0022}, {"Rho", 0x03a1}, {"Scaron", 0x0160},
    {"Sigma", 0x03a3}, {"THORN", 0x00de}, {"Tau", 0x03a4}, {"Theta", 0x0398}, {"Uacute", 0x00da},
    {"Ucirc", 0x00db}, {"Ugrave", 0x00d9}, {"Upsilon", 0x03a5}, {"Uuml", 0x00dc}, {"Xi", 0x039e},
    {"Yacute", 0x00dd}, {"Yuml", 0x0178}, {"Zeta", 0x0396}, {"aacute", 0x00e1}, {"acirc", 0x00e2},
    {"acute", 0x00b4}, {"aelig", 0x00e6}, {"agrave", 0x00e0}, {"alefsym", 0x2135}, {"alpha", 0x03b1},
    {"amp", 0x0026}, {"and", 0x22a5}, {"ang", 0x2220}, {"apos", 0x0027}, {"aring", 0x00e5}, {"asymp", 0x2248},
    {"atilde", 0x00e3}, {"auml", 0x00e4}, {"bdquo", 0x201e}, {"beta", 0x03b2}, {"brvbar", 0x00a6},
    {"bull", 0x2022}, {"cap", 0x2229}, {"ccedil", 0x00e7}, {"cedil", 0x00b8}, {"cent", 0x00a2},
    {"chi", 0x03c7}, {"circ", 0x02c6}, {"clubs", 0x2663}, {"cong", 0x2245}, {"copy", 0x00a9},
    {"crarr", 0x21b5}, {"cup", 0x222a}, {"curren", 0x00a4}, {"dArr", 0x21d3}, {"dagger", 0x2020},
    {"darr", 0x2193}, {"deg", 0x00b0}, {"delta", 0x03b4}, {"diams", 0x2666}, {"divide", 0x00f7},
    {"eacute", 0x00e9}, {"ecirc", 0x00ea}, {"egrave", 0x00e8}, {"empty", 0x2205}, {"emsp", 0x2003},
    {"ensp", 0x2002}, {"epsilon", 0x03b5}, {"equiv", 0x2261}, {"eta", 0x03b7}, {"eth", 0x00f0},
    {"euml", 0x00eb}, {"euro", 0x20ac}, {"exist", 0x2203}, {"fnof", 0x0192}, {"forall", 0x2200},
    {"frac12", 0x00bd}, {"frac14", 0x00bc}, {"frac34", 0x00be}, {"frasl", 0x2044}, {"gamma", 0x03b3},
    {"ge", 0x2265}, {"gt", 0x003e}, {"hArr", 0x21d4}, {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026},
    {"iacute", 0x00ed}, {"icirc", 0x00ee}, {"iexcl", 0x00a1}, {"igrave", 0x00ec}, {"image", 0x2111},
    {"infin", 0x221e}, {"int", 0x222b}, {"iota", 0x03b9}, {"iquest", 0x00bf}, {"isin", 0x2208},
    {"iuml", 0x00ef}, {"kappa", 0x03ba}, {"lArr", 0x21d0}, {"lambda", 0x03bb}, {"lang", 0x2329},
    {"laquo", 0x00ab}, {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201c}, {"le", 0x2264},
    {"lfloor", 0x230a}, {"lowast", 0x2217}, {"loz", 0x25ca}, {"lrm", 0x200e}, {"lsaquo", 0x2039},
    {"lsquo", 0x2018}, {"lt", 0x003c}, {"macr", 0x00af}, {"mdash", 0x2014}, {"micro", 0x00b5},
    {"middot", 0x00b7}, {"minus", 0x2212}, {"mu", 0x03bc}, {"nabla", 0x2207}, {"nbsp", 0x00a0},
    {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220b}, {"not", 0x00ac}, {"notin", 0x2209}, {"nsub", 0x2284},
    {"ntilde", 0x00f1}, {"nu", 0x03bd}, {"oacute", 0x00f3}, {"ocirc", 0x00f4}, {"oelig", 0x0153},
    {"ograve", 0x00f2}, {"oline", 0x203e}, {"omega", 0x03c9}, {"omicron", 0x03bf}, {"oplus", 0x2295},
    {"or", 0x22a6}, {"ordf", 0x00aa}, {"ordm", 0x00ba}, {"oslash", 0x00f8}, {"otilde", 0x00f5},
    {"otimes", 0x2297}, {"ouml", 0x00f6}, {"para", 0x00b6}, {"part", 0x2202}, {"percnt", 0x0025},
    {"permil", 0x2030}, {"perp", 0x22a5}, {"phi", 0x03c6}, {"pi", 0x03c0}, {"piv", 0x03d6}, {"plusmn", 0x00b1},
    {"pound", 0x00a3}, {"prime", 0x2032}, {"prod", 0x220f}, {"prop", 0x221d}, {"psi", 0x03c8},
    {"quot", 0x0022}, {"rArr", 0x21d2}, {"radic", 0x221a}, {"rang", 0x232a}, {"raquo", 0x00bb},
    {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201d}, {"real", 0x211c}, {"reg", 0x00ae},
    {"rfloor", 0x230b}, {"rho", 0x03c1}, {"rlm", 0x200f}, {"rsaquo", 0x203a}, {"rsquo", 0x2019},
    {"sbquo", 0x201a}, {"scaron", 0x0161}, {"sdot", 0x22c5}, {"sect", 0x00a7}, {"shy", 0x00ad},
    {"sigma", 0x03c3}, {"sigmaf", 0x03c2}, {"sim", 0x223c}, {"spades", 0x2660}, {"sub", 0x2282},
    {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283}, {"sup1", 0x00b9}, {"sup2", 0x00b2}, {"sup3", 0x00b3},
    {"supe", 0x2287}, {"szlig", 0x00df}, {"tau", 0x03c4}, {"there4", 0x2234}, {"theta", 0x03b8},
    {"thetasym", 0x03d1}, {"thinsp", 0x2009}, {"thorn", 0x00fe}, {"tilde", 0x02dc}, {"times", 0x00d7},
    {"trade", 0x2122}, {"uArr", 0x21d1}, {"uacute", 0x00fa}, {"uarr", 0x2191}, {"ucirc", 0x00fb},
    {"ugrave", 0x00f9}, {"uml", 0x00a8}, {"upsih", 0x03d2}, {"upsilon", 0x03c5}, {"uuml", 0x00fc},
    {"weierp", 0x2118}, {"xi", 0x03be}, {"yacute", 0x00fd}, {"yen", 0x00a5}, {"yuml", 0x00ff},
    {"zeta", 0x03b6}, {"zwj", 0x200d}, {"zwnj", 0x200c}
};

} // namespace

// Compares the whole name with each candidate in turn, so "tab" does not match "table". The
// candidates are read as Latin-1. With the default sensitivity "TD" is not "td", and the questions
// below all use that default, so their callers must lower the case first.
bool PxHtmlElements::isOneOf(QStringView name, std::initializer_list<const char *> names,
                             Qt::CaseSensitivity sensitivity)
{
    for (const char *candidate : names) {
        if (name.compare(QLatin1String(candidate), sensitivity) == 0)
            return true;
    }
    return false;
}

// isInline takes a name absent from here for inline, so a block or hidden name left out of this
// list would be answered as both.
bool PxHtmlElements::isKnown(QStringView name)
{
    return isOneOf(name, {"a", "address", "b", "big", "blockquote", "body", "br", "caption", "center", "cite", "code",
                          "dd", "dfn", "div", "dl", "dt", "em", "font", "h1", "h2", "h3", "h4", "h5", "h6", "head",
                          "hr", "html", "i", "img", "kbd", "li", "link", "meta", "nobr", "ol", "p", "pre", "qt", "s",
                          "samp", "script", "small", "span", "strong", "style", "sub", "sup", "table", "tbody", "td",
                          "tfoot", "th", "thead", "title", "tr", "tt", "u", "ul", "var"});
}

// The answers overlap: hr is a block as well and meta is hidden as well. link is hidden but not
// listed here.
bool PxHtmlElements::isVoid(QStringView name)
{
    return isOneOf(name, {"img", "br", "hr", "meta"});
}

// Both names are in isHidden too, but title shows that a hidden element need not be raw.
bool PxHtmlElements::isRaw(QStringView name)
{
    return isOneOf(name, {"style", "script"});
}

// Takes in every table part, so a caller that treats tables apart has to ask isTablePart or
// isTableDisplay as well.
bool PxHtmlElements::isBlock(QStringView name)
{
    return isOneOf(name, {"address", "blockquote", "body", "center", "dd", "div", "dl", "dt", "h1", "h2", "h3",
                          "h4", "h5", "h6", "hr", "html", "li", "ol", "p", "pre", "qt", "ul", "table", "tr", "td",
                          "th", "thead", "tbody", "tfoot", "caption"});
}

// None of these names is in isBlock or isInline, so a hidden element gets false from both.
bool PxHtmlElements::isHidden(QStringView name)
{
    return isOneOf(name, {"head", "link", "meta", "script", "style", "title"});
}

bool PxHtmlElements::isInline(QStringView name)
{
    // An unknown name such as "foo" counts as inline, and so would "TD" in upper case. An empty
    // name is unknown too, but the length test keeps it from passing as an element.
    return isOneOf(name, {"a", "b", "big", "cite", "code", "dfn", "em", "font", "i", "kbd", "nobr", "s", "samp",
                          "small", "span", "strong", "sub", "sup", "tt", "u", "var"})
           || (!name.isEmpty() && !isKnown(name));
}

// A subset of isBlock. Containers such as body, ul and table are left out, and so are the cells,
// hr, address and qt.
bool PxHtmlElements::isTextBlock(QStringView name)
{
    return isOneOf(name, {"p", "div", "li", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "blockquote", "dd", "dt",
                          "center"});
}

// The names of isTableDisplay together with the two cells and caption.
bool PxHtmlElements::isTablePart(QStringView name)
{
    return isOneOf(name, {"table", "tr", "td", "th", "thead", "tbody", "tfoot", "caption"});
}

bool PxHtmlElements::isCell(QStringView name)
{
    return isOneOf(name, {"td", "th"});
}

// tr is not among them. Since table is, allowedIn accepts a row directly in a table, without a
// tbody between.
bool PxHtmlElements::isRowHolder(QStringView name)
{
    return isOneOf(name, {"table", "thead", "tbody", "tfoot"});
}

// False for td, th and caption, although isTablePart is true for them.
bool PxHtmlElements::isTableDisplay(QStringView name)
{
    return isRowHolder(name) || name == QLatin1String("tr");
}

// Other names, such as div or table, give false, so one may lie within another of its kind.
bool PxHtmlElements::isNotSelfNesting(QStringView name)
{
    return isOneOf(name, {"p", "li"});
}

// Looks only at the direct parent: td in tbody is refused even when a tr lies further up, so a
// caller has to ask again for each open element it considers.
bool PxHtmlElements::allowedIn(QStringView name, QStringView parent)
{
    // A dd may lie in an open dt as well as in the dl itself, whereas a dt is accepted in a dl
    // only.
    if (name == QLatin1String("dd"))
        return isOneOf(parent, {"dt", "dl"});
    if (name == QLatin1String("dt"))
        return parent == QLatin1String("dl");
    if (name == QLatin1String("tr"))
        return isRowHolder(parent);
    if (isCell(name))
        return parent == QLatin1String("tr");
    if (isOneOf(name, {"thead", "tbody", "tfoot", "caption"}))
        return parent == QLatin1String("table");
    // body is refused by one parent only, unlike the names above, which each accept only the
    // parents named.
    if (name == QLatin1String("body"))
        return parent != QLatin1String("head");
    return true;
}

// These are the names allowedIn ties to certain parents, so the two lists must change together.
// body is left out although allowedIn refuses it in head.
bool PxHtmlElements::needsParent(QStringView name)
{
    return isOneOf(name, {"dd", "dt", "tr", "td", "th", "thead", "tbody", "tfoot", "caption"});
}

// Takes the bare name, without the ampersand and semicolon. Case tells entities apart: "Alpha"
// gives 0x0391 and "alpha" 0x03b1.
QChar PxHtmlElements::namedEntity(QStringView name)
{
    const auto end = std::end(Entities);
    // The search needs Entities sorted by character code, capitals before small letters, as this
    // comparison orders them. An entry put out of order could make itself or others impossible to
    // find.
    const auto found = std::lower_bound(std::begin(Entities), end, name, [](const NamedEntity &entity, QStringView n) {
        return n.compare(QLatin1String(entity.name)) > 0;
    });
    // lower_bound gives the first entry not below the name, which need not be equal: "ampx" lands
    // on "and" and is refused here. A name past "zwnj" gives end, which must be tested before it
    // is read.
    if (found == end || name.compare(QLatin1String(found->name)) != 0)
        return QChar();
    return QChar(found->code);
}

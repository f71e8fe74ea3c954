#pragma once

#include <QString>

// Texts within every bound of Qt's model whose layout takes Qt seconds: what only a
// trial of the layout itself stops.
namespace PxCostlyLayouts {

// Qt's table width negotiation over a row spanning 9,999 columns, widely spaced, above a
// row Qt fills with as many cells.
inline QString spannedTable()
{
    return QStringLiteral("<table><tr><td><table cellspacing=\"1e+3\"><tr><td colspan=\"9999\" "
                          "style=\"text-indent:474in\">x</td></tr><tr><td>y</td><td>z</td></tr></table>"
                          "</td></tr></table>");
}

// One paragraph of Latin and Hebrew letters in turn, 60,000 of them: a change of
// direction at each.
inline QString mixedDirections()
{
    QString text;
    text.reserve(60000);
    for (int i = 0; i < 60000; ++i)
        text += i % 2 ? QChar(0x05d0) : QLatin1Char('a');
    return text;
}

} // namespace PxCostlyLayouts

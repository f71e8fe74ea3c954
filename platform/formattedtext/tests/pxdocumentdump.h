#pragma once

#include <QDebug>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

// Everything Qt built of a text, read from its document model without laying it out: the
// text, and every property of every character, picture, block, list, frame, table and cell
// format, a line each, so that two documents Qt built compare equal exactly when they are
// the same to Qt's layout.
struct PxDocumentDump
{
    // Properties left out of the comparison, each with its reason.
    static bool isLeftOut(int property)
    {
        // The object a format belongs to is numbered in the order Qt made the objects.
        return property == QTextFormat::ObjectIndex;
    }

    static QString of(const QString &html)
    {
        QTextDocument document;
        document.setHtml(html);
        return of(document);
    }

    static QString of(const QTextDocument &document)
    {
        QStringList lines;
        lines << QStringLiteral("title ") + document.metaInformation(QTextDocument::DocumentTitle);
        frame(document.rootFrame(), QString(), &lines);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            lines << QStringLiteral("block ") + format(block.blockFormat());
            if (QTextList *list = block.textList())
                lines << QStringLiteral("  list %1 ").arg(list->itemNumber(block)) + format(list->format());
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
                lines << QStringLiteral("  text \"%1\" ").arg(it.fragment().text()) + format(it.fragment().charFormat());
        }
        return lines.join(QLatin1Char('\n'));
    }

    // The first line where a and b differ, with its neighbours; empty when they are equal.
    static QString difference(const QString &a, const QString &b)
    {
        const QStringList left = a.split(QLatin1Char('\n'));
        const QStringList right = b.split(QLatin1Char('\n'));
        for (int k = 0; k < std::max(left.size(), right.size()); ++k) {
            const QString l = left.value(k);
            const QString r = right.value(k);
            if (l != r)
                return QStringLiteral("line %1:\n  %2\n  %3").arg(k).arg(l.left(600), r.left(600));
        }
        return QString();
    }

private:
    static QString format(const QTextFormat &format)
    {
        QString out;
        QDebug stream(&out);
        stream.nospace();
        const QMap<int, QVariant> properties = format.properties();
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            if (!isLeftOut(it.key()))
                stream << Qt::hex << it.key() << Qt::dec << '=' << it.value() << ' ';
        }
        return out;
    }

    static void frame(QTextFrame *frame, const QString &indent, QStringList *lines)
    {
        for (QTextFrame *child : frame->childFrames()) {
            auto *table = qobject_cast<QTextTable *>(child);
            *lines << indent + (table ? QStringLiteral("table %1x%2 ").arg(table->rows()).arg(table->columns())
                                      : QStringLiteral("frame "))
                          + format(child->frameFormat());
            if (table) {
                for (int row = 0; row < table->rows(); ++row) {
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        if (cell.row() == row && cell.column() == column)
                            *lines << indent + QStringLiteral(" cell %1,%2 ").arg(row).arg(column) + format(cell.format());
                    }
                }
            }
            PxDocumentDump::frame(child, indent + QLatin1Char(' '), lines);
        }
    }
};

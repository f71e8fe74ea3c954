#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextDocument;

// Rich-text documents compared by what a reader gets of them, apart from any model
// comparison: each drawn at the same widths into images, with the same palette, compared
// pixel for pixel, and the addresses their links lead to and the names of their pictures,
// in order, which a drawing does not show. A document's width is set for the drawing and
// set back after it, so a document an editor shows may be given.
class PxDrawnDocuments
{
public:
    struct Drawing
    {
        QVector<qreal> widths;
        QVector<QImage> images; // one a width
        QStringList names;      // namesOf()
    };

    static Drawing draw(QTextDocument *document, const QVector<qreal> &widths);
    // Empty when a and b draw alike at each of widths and name alike; else what differs
    // first, in words for a developer.
    static QString difference(const Drawing &a, const Drawing &b);
    static QString difference(QTextDocument *a, QTextDocument *b, const QVector<qreal> &widths)
    {
        return difference(draw(a, widths), draw(b, widths));
    }
    // document drawn at width, on white.
    static QImage drawn(QTextDocument *document, qreal width);
    // The links of document (each address with the characters it covers) and the names of
    // its pictures, in the order they come.
    static QStringList namesOf(const QTextDocument *document);
};

#pragma once

#include <QByteArray>
#include <QString>
#include "pxlayouttriallib_export.h"

class QDataStream;
class QTextDocument;

// One text to try: its markup as Qt is given it, the width it is shown at (-1: unwrapped)
// and what of the document showing it changes its layout (font, style sheet, indent,
// margin, how lines break). The limits go with it, so a helper serves any.
class PXLAYOUTTRIALLIB_EXPORT PxLayoutTrialRequest
{
public:
    QString markup;
    double width = -1;
    QString font; // QFont::toString()
    QString styleSheet;
    double indentWidth = 40;
    double documentMargin = 4;
    int wrapMode = 0;
    int alignment = 0;
    int direction = 0;
    int cpuMilliseconds = 0;
    int memoryMiB = 0;

    // markup as document would lay it out at width (its defaults where document is null).
    static PxLayoutTrialRequest of(const QString &markup, const QTextDocument *document, double width);
    // The same settings given to document, which then holds markup at width.
    void applyTo(QTextDocument *document) const;

    // What a result is kept by: the text, its width, its settings and the limits.
    QByteArray key() const;

    QByteArray encoded() const;
    static bool decode(const QByteArray &data, PxLayoutTrialRequest *request);

private:
    void write(QDataStream &out) const;
};

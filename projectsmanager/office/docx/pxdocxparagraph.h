#pragma once

#include <QDomElement>
#include <QString>
#include <QtGlobal>

// One body paragraph ("w:p") of a word-processor file read as rich text: its runs as
// styled spans, and the last picture it shows.
class PxDocxParagraph
{
public:
    explicit PxDocxParagraph(const QDomElement &paragraph);

    // Empty when none of its runs holds text.
    QString html() const;
    bool hasText() const;
    // Characters of the runs' text, before it is written as HTML.
    qint64 textLength() const { return m_textLength; }
    // True when a picture reference with both extents of at least one EMU was found.
    bool hasPicture() const;
    QString pictureId() const;
    qint64 pictureWidth() const; // EMU
    qint64 pictureHeight() const;

    // The inline style of a run's properties ("w:rPr").
    static QString runStyle(const QDomElement &properties);

private:
    void readProperties(const QDomElement &properties);
    void readRun(const QDomElement &run);
    void readDrawing(const QDomElement &drawing);

    QString m_opening;
    QString m_content;
    QString m_ending;
    QString m_pictureId;
    qint64 m_pictureWidth = 0;
    qint64 m_pictureHeight = 0;
    qint64 m_textLength = 0;
};

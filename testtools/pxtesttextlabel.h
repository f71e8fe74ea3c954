#pragma once

#include <QHash>
#include <QLabel>
#include <QTextBlock>
#include <QString>
#include <memory>
#include "pxtesttoolslib_export.h"

class PxTextDocument;
class QPainter;
class QTextDocument;

// A label for a test's own texts: a text the test file marks formatted is drawn so, and
// the pictures it names come only from the test's folder, through the picture reader;
// any other text is shown as written. The label's own text machinery only ever sees
// plain text, so nothing it is given can make it open a file elsewhere on the disk or
// on the network.
class PXTESTTOOLSLIB_EXPORT PxTestTextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PxTestTextLabel(QWidget *parent = nullptr);
    ~PxTestTextLabel() override;

    // The test's folder, the one place pictures are taken from; empty: none are.
    void setPictureFolder(const QString &folder);
    QString pictureFolder() const { return m_folder; }
    // Shows text, drawn formatted when formatted is true. QLabel::setText shows a plain text.
    void showText(const QString &text, bool formatted);
    // True when the text is shown formatted.
    bool isFormatted() const;
    // A plain text wrapped breaks a word longer than a line anywhere, as a formatted one
    // does, instead of running past both edges of the label. Off by default.
    void setBreaksLongWords(bool on);
    // The address of the link of a formatted text at pos, empty where there is none.
    QString linkAt(const QPoint &pos) const;
    // What the label tells of its formatted text when it is shown simplified (PxTextShape):
    // in its tool tip, beside a small mark at its top right corner. Empty for any other text.
    QString note() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    // Text layouts Qt did for the labels of this process so far: a formatted text laid
    // out anew, at another width than its last one, with other options or content.
    static quint64 layoutsDone();
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Whether the text is drawn through the label's own document: a formatted text, or a
    // plain one whose long words break.
    bool drawsDocument() const;
    // The formatted text, built anew when the label's text or font changed.
    QTextDocument *document() const;
    // A picture wider than the room the text has is drawn scaled down to it.
    static void fitPictures(QTextDocument *document, int room);
    // The height of the lines that have whole room in height, the first line at least, and
    // the last of them when a line follows that has none (else an invalid block).
    struct WholeLines {
        qreal height = 0;
        QTextBlock lastBlock;
        int lastLine = -1;
    };
    static WholeLines wholeLines(QTextDocument *document, qreal room);
    static QRectF drawEllipsis(QPainter *painter, QTextDocument *document, const WholeLines &whole, qreal width,
                               const QColor &color);
    // True when the alignment or the wrapping changed: a text set is laid out anew.
    bool applyOptions(QTextDocument *document) const;
    static void countLayouts(QTextDocument *document);
    // The room the document is drawn in, beside the mark of a simplified text.
    QRect textArea() const;
    // Lays the document out for area and gives the top it is drawn from, as aligned.
    int placeText(QTextDocument *text, const QRect &area) const;
    // Shows the address of a link at pos as the tool tip; false where there is no link.
    bool showTip(const QPoint &pos, const QPoint &globalPos);
    // Lays the text out at width (-1: unwrapped), unless it is laid out so already.
    static void layOut(QTextDocument *document, qreal width);
    int textWidthFor(int width) const;
    // The text's measures at its present content, each laid out for once and then kept.
    int unwrappedWidth() const;
    int narrowestWidth() const;
    int textHeight(int textWidth) const;
    int extraWidth() const;
    // The side of the mark of a simplified text, and the room it takes beside the text.
    int markSize() const;
    int markRoom() const;
    int extraHeight() const;

    QString m_folder;
    QString m_formattedText; // the text given as formatted, while it is the one shown
    bool m_formatted = false;
    bool m_breaksLongWords = false;
    bool m_linkShown = false; // the tool tip shown is a link's address
    mutable std::unique_ptr<PxTextDocument> m_document;
    mutable QString m_shownText;
    mutable bool m_shownFormatted = false; // how m_document holds m_shownText
    mutable QString m_note; // of m_document's text
    // What the text measured, for m_document as it is: forgotten when it is built anew,
    // its options change or its content does (a picture arriving).
    struct Measures {
        static const int MaxHeights = 32;
        int unwrapped = -1;  // the width it takes unwrapped
        int narrowest = -1;  // its widest word or picture
        QHash<int, int> heights; // by the width it is laid out at
    };
    mutable Measures m_measures;
};

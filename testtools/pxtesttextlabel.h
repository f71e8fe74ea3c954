#pragma once

#include <QLabel>
#include <QString>
#include <memory>
#include "pxtesttoolslib_export.h"

class PxTextDocument;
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The formatted text, built anew when the label's text or font changed.
    QTextDocument *document() const;
    // A picture wider than the room the text has is drawn scaled down to it.
    static void fitPictures(QTextDocument *document, int room);
    // The height of the lines that have whole room in height, the first line at least.
    static qreal wholeLinesHeight(QTextDocument *document, qreal room);
    void applyOptions(QTextDocument *document) const;
    int textWidthFor(int width) const;
    int extraWidth() const;
    int extraHeight() const;

    QString m_folder;
    QString m_formattedText; // the text given as formatted, while it is the one shown
    bool m_formatted = false;
    mutable std::unique_ptr<PxTextDocument> m_document;
    mutable QString m_shownText;
};

#pragma once

#include <QLabel>
#include <QString>
#include <memory>
#include "pxtesttoolslib_export.h"

class PxTextDocument;
class QTextDocument;

// A label for a test's own texts: a text that holds markup is shown formatted, and the
// pictures it names come only from the test's folder, through the picture reader. The
// label's own text machinery only ever sees plain text, so nothing it is given can make
// it open a file elsewhere on the disk or on the network.
class PXTESTTOOLSLIB_EXPORT PxTestTextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PxTestTextLabel(QWidget *parent = nullptr);
    ~PxTestTextLabel() override;

    // The test's folder, the one place pictures are taken from; empty: none are.
    void setPictureFolder(const QString &folder);
    QString pictureFolder() const { return m_folder; }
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
    void applyOptions(QTextDocument *document) const;
    int textWidthFor(int width) const;
    int extraWidth() const;
    int extraHeight() const;

    QString m_folder;
    mutable std::unique_ptr<PxTextDocument> m_document;
    mutable QString m_shownText;
};

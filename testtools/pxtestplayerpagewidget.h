#pragma once

#include <QScrollArea>
#include <QString>
#include "pxtesttoolslib_export.h"

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QTextEdit;
class QVBoxLayout;
class PxNumberResponse;

// One question page of the test player: the question text, a response field for
// typed answers and the column of answer widgets.
class PXTESTTOOLSLIB_EXPORT PxTestPlayerPageWidget : public QScrollArea
{
    Q_OBJECT
public:
    explicit PxTestPlayerPageWidget(QWidget *parent = nullptr);
    ~PxTestPlayerPageWidget() override;

    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;
    // The test's folder, where the pictures the question text names come from.
    void setPictureFolder(const QString &folder);
    // The question text, drawn formatted when the test file marked it so.
    void showCaption(const QString &text, bool formatted);
    // The response field takes only what the scoring reads as a number (PxNumberResponse).
    void takeNumbersOnly();

    QWidget *contentWidget;
    QLabel *captionLabel;
    QGraphicsView *pictureView;
    QGraphicsScene *pictureScene;
    QVBoxLayout *answersLayout;
    QTextEdit *responseEdit;
    int questionType;

signals:
    void userResponding(QString txt);

public slots:
    void getResponse();

protected:
    void changeEvent(QEvent *event) override;

private:
    bool keepsANumber();
    void fitCaptionFont();

    PxNumberResponse *m_numbers = nullptr;
    qreal m_captionPoints = 10; // the question's size scaled to the screen
    QString m_number; // the response field's last text that reads as a number or begins one
};

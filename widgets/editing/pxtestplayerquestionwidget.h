#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

#include "pxwidgetslib_export.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

// One question page of the simple test player. The player fills the content
// widget and the lists, and reads them back when it scores the page; the
// answer widgets are children of the content widget and die with the page.
class PXWIDGETSLIB_EXPORT PxTestPlayerQuestionWidget : public QScrollArea
{
    Q_OBJECT
public:
    enum Kind { SingleChoice = 0, MultipleChoice = 1, TypedAnswer = 2, NoAnswers = 3 };

    explicit PxTestPlayerQuestionWidget(QWidget *parent = nullptr);
    ~PxTestPlayerQuestionWidget() override;

    QWidget *contentWidget;
    int questionType = NoAnswers;
    int weight = 0;
    QList<QRadioButton *> radioButtons;
    QList<QCheckBox *> checkBoxes;
    QList<QLineEdit *> lineEdits;
    QList<bool> correctFlags;
    QString expectedText;
    bool filled = false; // its text and answer widgets are made
};

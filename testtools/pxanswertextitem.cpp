/*
 * Builds the row for one accepted text: a number, an edit field and the inherited preview.
 * showData pushes the stored values into the controls, and each edit goes back through the
 * inherited setText.
 */
#include "pxanswertextitem.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include "pxtestvalues.h"

PxAnswerTextItem::PxAnswerTextItem(QWidget *parent)
    : PxAbstractAnswer(parent)
    , numberLabel(new QLabel)
    , textEdit(new QLineEdit)
{
    auto *layout = new QHBoxLayout(this);
    numberLabel->setMinimumWidth(40);
    textEdit->setMinimumHeight(40);
    textEdit->setMaxLength(PxTestValues::MaxAnswerText);
    layout->addWidget(numberLabel);
    layout->addWidget(textEdit);
    layout->addWidget(previewView);
    // Filling the field in showData changes its text too, so setText also runs for updates made by
    // code.
    connect(textEdit, &QLineEdit::textChanged, this, &PxAbstractAnswer::setText);
    showData();
}

PxAnswerTextItem::~PxAnswerTextItem() = default;

void PxAnswerTextItem::showData()
{
    numberLabel->setText(QString::number(number));
    textEdit->setText(text);
}

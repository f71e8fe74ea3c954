/*
 * Links one stored number with a spin box that is shown in editing and play alike. showData pushes
 * digit into the box, and each change of the box comes back through setOpt.
 */
#include "pxanswernumberitem.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include "pxtestvalues.h"

PxAnswerNumberItem::PxAnswerNumberItem(QWidget *parent)
    : PxAbstractAnswer(parent)
    , digit(0)
    , numberLabel(new QLabel)
    , spinBox(new QSpinBox)
{
    auto *layout = new QHBoxLayout(this);
    numberLabel->setMinimumWidth(40);
    spinBox->setRange(PxTestValues::Number.min, PxTestValues::Number.max);
    spinBox->setMinimumHeight(40);
    spinBox->setMinimumWidth(120);
    layout->addWidget(numberLabel);
    layout->addWidget(spinBox);
    // The stretching spacer takes the spare width, which keeps the preview at the right edge.
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(previewView);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &PxAbstractAnswer::contentClicked);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &PxAnswerNumberItem::setOpt);
    showData();
}

PxAnswerNumberItem::~PxAnswerNumberItem() = default;

void PxAnswerNumberItem::showData()
{
    numberLabel->setText(QString::number(number));
    // With digit 7 and the box at 0, the change emits answerSelected and setOpt stores 7 again; an
    // equal value emits nothing.
    spinBox->setValue(digit);
}

void PxAnswerNumberItem::setDigit(int value)
{
    digit = value;
}

void PxAnswerNumberItem::setOpt()
{
    digit = spinBox->value();
}

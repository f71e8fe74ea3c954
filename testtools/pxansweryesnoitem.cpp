/*
 * Shows a yes-or-no answer as a numbered, wrapping label with a radio button, and reports clicks
 * through contentClicked. The button and the checked flag are separate states: setChecked moves
 * only the button, and radioChecking copies the button into the flag.
 */
#include "pxansweryesnoitem.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

PxAnswerYesNoItem::PxAnswerYesNoItem(QWidget *parent)
    : PxAbstractAnswer(parent)
    , numberLabel(new QLabel)
    , textLabel(new QLabel)
    , radioButton(new QRadioButton)
{
    auto *layout = new QHBoxLayout(this);
    numberLabel->setMinimumWidth(40);
    textLabel->setTextFormat(Qt::PlainText); // the answer as typed, never markup
    // The longest answer a teacher can type wraps within the page instead of running past it.
    textLabel->setWordWrap(true);
    textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    radioButton->setMaximumWidth(40);
    // Without auto-exclusivity a second click can turn the button off again.
    radioButton->setAutoExclusive(false);
    layout->addWidget(numberLabel);
    layout->addWidget(textLabel);
    layout->addWidget(previewView);
    layout->addWidget(radioButton);
    connect(radioButton, &QRadioButton::clicked, this, &PxAbstractAnswer::contentClicked);
    showData();
}

PxAnswerYesNoItem::~PxAnswerYesNoItem() = default;

// Refreshes the number only. The label changes through setLabel, which keeps it and the text
// member equal.
void PxAnswerYesNoItem::showData()
{
    numberLabel->setText(QString::number(number));
}

void PxAnswerYesNoItem::setChecked(bool on)
{
    radioButton->setChecked(on);
}

void PxAnswerYesNoItem::setLabel(QString value)
{
    textLabel->setText(value);
    text = value;
}

void PxAnswerYesNoItem::radioChecking()
{
    checked = radioButton->isChecked();
    update();
}

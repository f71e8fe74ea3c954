#include "pxanswersingleitem.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include "pxtestvalues.h"

PxAnswerSingleItem::PxAnswerSingleItem(QWidget *parent)
    : PxAbstractAnswer(parent)
    , numberLabel(new QLabel)
    , radioButton(new QRadioButton)
    , textLabel(new QLabel)
    , textEdit(new QLineEdit)
{
    auto *layout = new QHBoxLayout(this);
    numberLabel->setMinimumWidth(40);
    textLabel->hide();
    textLabel->setTextFormat(Qt::PlainText); // the answer as typed, never markup
    // The longest answer a teacher can type wraps within the page instead of running past it.
    textLabel->setWordWrap(true);
    textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    textEdit->setMinimumHeight(40);
    textEdit->setMaxLength(PxTestValues::MaxAnswerText);
    radioButton->setMaximumWidth(40);
    // Exclusivity is the question's business: the buttons of a page must not group.
    radioButton->setAutoExclusive(false);
    layout->addWidget(numberLabel);
    layout->addWidget(textLabel);
    layout->addWidget(textEdit);
    layout->addWidget(previewView);
    layout->addWidget(radioButton);
    connect(radioButton, &QRadioButton::clicked, this, &PxAbstractAnswer::contentClicked);
    connect(textEdit, &QLineEdit::textChanged, this, &PxAbstractAnswer::setText);
    connect(radioButton, &QRadioButton::clicked, this, &PxAnswerSingleItem::radioChecking);
    showData();
}

PxAnswerSingleItem::~PxAnswerSingleItem() = default;

void PxAnswerSingleItem::showData()
{
    numberLabel->setText(QString::number(number));
    textLabel->setText(text);
    textEdit->setText(text);
    textLabel->setVisible(playMode);
    textEdit->setVisible(!playMode);
}

void PxAnswerSingleItem::setChecked(bool on)
{
    radioButton->setChecked(on);
}

void PxAnswerSingleItem::radioChecking()
{
    checked = radioButton->isChecked();
    update();
}

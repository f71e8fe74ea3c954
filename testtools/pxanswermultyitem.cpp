/*
 * Keeps two sets of controls in one layout and lets showData choose: a line edit and spin box for
 * editing, a label and check box for play. Edits flow back through signals into text, scoreValue
 * and checked. The constructor does not call showData, so the creator must do so once the values
 * are set.
 */
#include "pxanswermultyitem.h"

#include <QCheckBox>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include "pxtestvalues.h"

PxAnswerMultyItem::PxAnswerMultyItem(QWidget *parent)
    : PxAbstractAnswer(parent)
    , scoreValue(0)
    , numberLabel(new QLabel)
    , checkBox(new QCheckBox)
    , textLabel(new QLabel)
    , textEdit(new QLineEdit)
    , spinBox(new QSpinBox)
{
    auto *layout = new QHBoxLayout(this);
    numberLabel->setMinimumWidth(40);
    // The text takes the room left; the editor's answer list is narrow on small screens.
    textLabel->setMinimumWidth(150);
    textLabel->hide();
    textLabel->setTextFormat(Qt::PlainText); // the answer as typed, never markup
    // The longest answer a teacher can type wraps within the page instead of running past it.
    textLabel->setWordWrap(true);
    textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    textEdit->setMaxLength(PxTestValues::MaxAnswerText);
    textEdit->setMinimumWidth(150);
    textEdit->setMinimumHeight(40);
    spinBox->setMinimumHeight(40);
    spinBox->setMinimumWidth(70);
    spinBox->setRange(PxTestValues::AnswerScore.min, PxTestValues::AnswerScore.max);
    checkBox->setFixedWidth(60);
    checkBox->hide();
    layout->addWidget(numberLabel);
    layout->addWidget(textLabel);
    layout->addWidget(textEdit);
    layout->addWidget(spinBox);
    layout->addWidget(previewView);
    layout->addWidget(checkBox);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &PxAbstractAnswer::contentClicked);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &PxAnswerMultyItem::setOpt);
    connect(textEdit, &QLineEdit::textChanged, this, &PxAbstractAnswer::setText);
    // A tick made by the user updates the checked flag but does not emit answerSelected;
    // setChecked from code does not emit clicked and so leaves the flag alone.
    connect(checkBox, &QCheckBox::clicked, this, &PxAnswerMultyItem::radioChecking);
}

PxAnswerMultyItem::~PxAnswerMultyItem() = default;

void PxAnswerMultyItem::showData()
{
    numberLabel->setText(QString::number(number));
    textLabel->setText(text);
    // A changed text emits textChanged, which writes it back through setText, cut to the editor's
    // maximum length.
    textEdit->setText(text);
    // The spin box clamps a score outside its range, and when its value changes setOpt stores the
    // clamped score. The same change also emits answerSelected, so loading a score can look like a
    // click to anyone already connected.
    spinBox->setValue(scoreValue);
    textLabel->setVisible(playMode);
    checkBox->setVisible(playMode);
    textEdit->setVisible(!playMode);
    spinBox->setVisible(!playMode);
}

void PxAnswerMultyItem::setChecked(bool on)
{
    checkBox->setChecked(on);
}

void PxAnswerMultyItem::setScoreValue(int value)
{
    scoreValue = value;
}

void PxAnswerMultyItem::setOpt()
{
    scoreValue = spinBox->value();
}

void PxAnswerMultyItem::radioChecking()
{
    checked = checkBox->checkState() == Qt::Checked;
    // The base class picks the card's background from checked, so it has to be repainted.
    update();
}

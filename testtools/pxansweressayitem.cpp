#include "pxansweressayitem.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>

PxAnswerEssayItem::PxAnswerEssayItem(QWidget *parent)
    : PxAbstractAnswer(parent)
    , numberLabel(new QLabel)
    , textEdit(new QTextEdit)
{
    auto *layout = new QHBoxLayout(this);
    numberLabel->setMinimumWidth(40);
    setMinimumHeight(100);
    // An essay is kept as plain text: a pasted page's markup would only be laid out, slowly.
    textEdit->setAcceptRichText(false);
    layout->addWidget(numberLabel);
    layout->addWidget(textEdit);
    layout->addWidget(previewView);
    connect(textEdit, &QTextEdit::textChanged, this, &PxAbstractAnswer::contentClicked);
}

PxAnswerEssayItem::~PxAnswerEssayItem() = default;

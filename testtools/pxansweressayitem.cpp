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
    layout->addWidget(numberLabel);
    layout->addWidget(textEdit);
    layout->addWidget(previewView);
    connect(textEdit, &QTextEdit::textChanged, this, &PxAbstractAnswer::contentClicked);
}

PxAnswerEssayItem::~PxAnswerEssayItem() = default;

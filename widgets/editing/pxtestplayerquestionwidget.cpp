/*
 * Makes an empty question page: a content widget that the scroll area owns and resizes with
 * itself, without a vertical scroll bar.
 */
#include "pxtestplayerquestionwidget.h"

PxTestPlayerQuestionWidget::PxTestPlayerQuestionWidget(QWidget *parent)
    : QScrollArea(parent)
    , contentWidget(nullptr)
    , expectedText(QStringLiteral(""))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentWidget = new QWidget;
    setWidgetResizable(true);
    setWidget(contentWidget);
    contentWidget->show();
}

PxTestPlayerQuestionWidget::~PxTestPlayerQuestionWidget() = default;

#include "pxtestplayerpagewidget.h"
#include "pxplaintext.h"

#include <QEvent>
#include <QFontInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include "pxnumberresponse.h"
#include "pxtestscreen.h"
#include "pxtesttextlabel.h"

PxTestPlayerPageWidget::PxTestPlayerPageWidget(QWidget *parent)
    : QScrollArea(parent)
    , contentWidget(new QWidget)
    , captionLabel(new PxTestTextLabel)
    , pictureView(new QGraphicsView)
    , pictureScene(new QGraphicsScene(pictureView))
    , answersLayout(new QVBoxLayout)
    , responseEdit(new QTextEdit)
    , questionType(0)
{
    const double r = calculateResolutionCoefficient();
    const double d = calculateDpiCoefficient();
    const int wide = int(r * 770);

    setMinimumWidth(int(r * 750));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);

    auto *mainLayout = new QVBoxLayout(contentWidget);
    mainLayout->setContentsMargins(0, 10, 0, 10);

    auto *header = new QWidget;
    header->setMinimumSize(wide, int(r * 150));
    auto *headerLayout = new QHBoxLayout(header);
    // The header is as wide as its caption: side margins would make the page wider than
    // its view once a scroll bar takes its room, and push the page's right side out of view.
    headerLayout->setContentsMargins(0, headerLayout->contentsMargins().top(), 0,
                                     headerLayout->contentsMargins().bottom());

    // The response is read as plain text: a paste of a page's markup goes in as its characters.
    responseEdit->setAcceptRichText(false);
    responseEdit->setMinimumSize(wide, int(r * 40));
    responseEdit->setMaximumSize(wide, int(r * 40));
    responseEdit->hide();

    captionLabel->setMinimumSize(wide, int(r * 140));
    captionLabel->setAlignment(Qt::AlignHCenter);
    captionLabel->setWordWrap(true);
    captionLabel->setText(QStringLiteral("caption"));
    // A word longer than the page's width breaks instead of running past both its edges.
    if (auto *caption = qobject_cast<PxTestTextLabel *>(captionLabel))
        caption->setBreaksLongWords(true);
    m_captionPoints = r * 10 / d;
    fitCaptionFont();

    const int side = int(r * 140);
    pictureView->setMinimumSize(side, side);
    pictureView->setScene(pictureScene);
    pictureScene->setSceneRect(0, 0, 140, 140);
    pictureView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pictureView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pictureView->hide();

    headerLayout->addWidget(captionLabel);
    headerLayout->addWidget(pictureView);

    auto *answerRow = new QHBoxLayout;
    // However wide the answers, their boxes keep clear of the window's edges, by as much on
    // the right as on the left: with the response field's width the row still fits the page.
    answerRow->setContentsMargins(int(r * 12), 0, int(r * 12), 0);
    answerRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    answersLayout->addWidget(responseEdit);
    answerRow->addLayout(answersLayout, 1); // the answers take the page's width, their texts wrap in it
    answerRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    mainLayout->addWidget(header);
    mainLayout->addLayout(answerRow);
    mainLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    setWidget(contentWidget);
    contentWidget->show();
    connect(responseEdit, &QTextEdit::textChanged, this, &PxTestPlayerPageWidget::getResponse);
}

PxTestPlayerPageWidget::~PxTestPlayerPageWidget() = default;

double PxTestPlayerPageWidget::calculateResolutionCoefficient() const
{
    return PxTestScreen::adjustedRatio(this);
}

double PxTestPlayerPageWidget::calculateDpiCoefficient() const
{
    return PxTestScreen::dpiRatio(this);
}

// The question is never drawn smaller than its answers, which take the page's font:
// on a small screen the scaled size alone would make it unreadable.
void PxTestPlayerPageWidget::fitCaptionFont()
{
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSizeF(qMax(m_captionPoints, QFontInfo(font()).pointSizeF()));
    captionLabel->setFont(captionFont);
}

void PxTestPlayerPageWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fitCaptionFont();
    QScrollArea::changeEvent(event);
}

void PxTestPlayerPageWidget::setPictureFolder(const QString &folder)
{
    if (auto *caption = qobject_cast<PxTestTextLabel *>(captionLabel))
        caption->setPictureFolder(folder);
}

void PxTestPlayerPageWidget::showCaption(const QString &text, bool formatted)
{
    if (auto *caption = qobject_cast<PxTestTextLabel *>(captionLabel))
        caption->showText(text, formatted);
    else
        PxPlainText::show(captionLabel, text);
}

void PxTestPlayerPageWidget::takeNumbersOnly()
{
    if (!m_numbers)
        m_numbers = new PxNumberResponse(this);
}

void PxTestPlayerPageWidget::getResponse()
{
    if (m_numbers && !keepsANumber())
        return;
    emit userResponding(responseEdit->toPlainText());
}

// A change that leaves the field holding anything but a number (or its beginning) is
// undone, whether typed, pasted or dropped: the cursor goes back to where it was.
bool PxTestPlayerPageWidget::keepsANumber()
{
    QString text = responseEdit->toPlainText();
    int position = responseEdit->textCursor().position();
    if (m_numbers->validate(text, position) != QValidator::Invalid) {
        m_number = text;
        return true;
    }
    const int back = qBound(0, position - (text.size() - m_number.size()), m_number.size());
    responseEdit->setPlainText(m_number); // the field's text changes again: that change answers
    QTextCursor cursor = responseEdit->textCursor();
    cursor.setPosition(back);
    responseEdit->setTextCursor(cursor);
    return false;
}

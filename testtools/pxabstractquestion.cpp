#include "pxabstractquestion.h"
#include "pxplaintext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>
#include "pxtestscreen.h"
#include "pxwholelineslabel.h"

PxAbstractQuestion::PxAbstractQuestion(QWidget *parent)
    : QWidget(parent)
    , number(0)
    , shufling(false)
    , tries(1)
    , type(0)
    , rightNotification(tr("It's correct"))
    , wrongNotification(tr("It's incorrect"))
    , picturePath(QString())
    , objectPath(QString())
    , selected(false)
    , correct(false)
    , score(1)
    , userResponse(QString())
    , maxScore(0)
    , passingScore(1)
    , currentScore(0)
    , visited(false)
    , numberLabel(nullptr)
    , textLabel(nullptr)
    , typeLabel(nullptr)
    , markersLabel(new QLabel(tr("Markers:")))
    , scoreLabel(nullptr)
    , resolutionCoefficient(calculateResolutionCoefficient())
    , dpiCoefficient(calculateDpiCoefficient())
{
    setMinimumSize(200, 150);
    setMaximumSize(480, 200);
    // Kept for the marker words but never placed in the layout. Its own style sheet
    // is set when it is first shown: a style sheet per label is costly, and a test
    // has hundreds of questions.
    markersLabel->setMinimumHeight(20);
    markersLabel->installEventFilter(this);
}

// The card's labels are made when it is first polished, that is before it is first
// shown or measured: a test has hundreds of questions, and most are never shown.
void PxAbstractQuestion::buildCard()
{
    numberLabel = new QLabel;
    // A card keeps its height whatever the question's length: a long text shows
    // the lines that fit, the last ending in an ellipsis.
    textLabel = new PxWholeLinesLabel;
    typeLabel = new QLabel;
    scoreLabel = new QLabel;
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 6, 0, 15);
    mainLayout->setSpacing(0);

    auto *firstRow = new QHBoxLayout;
    // Clear of the card's rounded border on the right as on the left.
    firstRow->setContentsMargins(5, 0, 6, 0);
    numberLabel->setMinimumSize(25, 80);
    numberLabel->setMaximumSize(30, 80);
    numberLabel->setAlignment(Qt::AlignTop);
    textLabel->setMinimumHeight(80);
    textLabel->setMaximumHeight(80);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignTop);
    firstRow->addWidget(numberLabel);
    firstRow->addWidget(textLabel);

    auto *secondRow = new QHBoxLayout;
    secondRow->setContentsMargins(0, 0, 0, 0);
    const int labelMargin = int(10 / dpiCoefficient);
    typeLabel->setObjectName(QStringLiteral("blueLabel"));
    typeLabel->setMinimumHeight(50);
    typeLabel->setAlignment(Qt::AlignCenter);
    typeLabel->setMargin(labelMargin);
    // Longer captions (Russian ones) take a second line instead of being cut.
    typeLabel->setWordWrap(true);
    scoreLabel->setObjectName(QStringLiteral("blueLabel"));
    scoreLabel->setMinimumHeight(50);
    // As wide as its text, on one line, whatever the card's width: the type
    // caption beside it takes what is left and wraps instead.
    scoreLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    scoreLabel->setAlignment(Qt::AlignCenter);
    scoreLabel->setMargin(labelMargin);
    secondRow->addWidget(typeLabel);
    secondRow->addWidget(scoreLabel);

    mainLayout->addLayout(firstRow);
    mainLayout->addLayout(secondRow);
    showTexts();
}

void PxAbstractQuestion::showTexts()
{
    if (!numberLabel)
        return;
    numberLabel->setText(QString::number(number) + QLatin1Char('.'));
    showName();
    typeLabel->setText(m_typeText);
    scoreLabel->setText(tr("Score: %1").arg(score));
}

bool PxAbstractQuestion::event(QEvent *event)
{
    // Every new widget asks to be polished once the event loop runs; a card that is
    // not shown waits until it is (showing and measuring polish it anyway).
    if (event->type() == QEvent::PolishRequest && !isVisible())
        return true;
    if (event->type() == QEvent::Polish && !numberLabel)
        buildCard();
    return QWidget::event(event);
}

QSize PxAbstractQuestion::sizeHint() const
{
    ensurePolished();
    return QWidget::sizeHint();
}

QSize PxAbstractQuestion::minimumSizeHint() const
{
    ensurePolished();
    return QWidget::minimumSizeHint();
}

bool PxAbstractQuestion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == markersLabel && event->type() == QEvent::Show && markersLabel->styleSheet().isEmpty())
        markersLabel->setStyleSheet(QStringLiteral("border-top:2px solid rgb(211,215,214);"));
    return QWidget::eventFilter(watched, event);
}

PxAbstractQuestion::~PxAbstractQuestion()
{
    delete markersLabel;
}

double PxAbstractQuestion::calculateResolutionCoefficient() const
{
    return PxTestScreen::adjustedRatio(this);
}

double PxAbstractQuestion::calculateDpiCoefficient() const
{
    return PxTestScreen::dpiRatio(this);
}

bool PxAbstractQuestion::canBeCorrect() const
{
    return false;
}

void PxAbstractQuestion::baseResultStep()
{
    if (!visited)
        correct = false;
}

void PxAbstractQuestion::getQuestionResult()
{
    baseResultStep();
}

void PxAbstractQuestion::setResponseData(QString text)
{
    setUserResponse(text);
}

void PxAbstractQuestion::addLabel(QString)
{
}

void PxAbstractQuestion::setShufling(bool on)
{
    shufling = on;
}

void PxAbstractQuestion::setTries(int value)
{
    tries = static_cast<qint16>(value);
}

void PxAbstractQuestion::setName(QString text)
{
    name = text;
    m_nameFormatted = false;
    showName();
}

void PxAbstractQuestion::setFormattedName(const QString &text)
{
    name = text;
    m_nameFormatted = true;
    showName();
}

void PxAbstractQuestion::setPictureFolder(const QString &folder)
{
    m_pictureFolder = folder;
    if (auto *label = qobject_cast<PxTestTextLabel *>(textLabel))
        label->setPictureFolder(folder);
}

// The text as typed, or drawn formatted when it is marked so.
void PxAbstractQuestion::showName()
{
    auto *label = qobject_cast<PxTestTextLabel *>(textLabel);
    if (!label)
        return;
    if (label->pictureFolder() != m_pictureFolder)
        label->setPictureFolder(m_pictureFolder);
    label->showText(name, m_nameFormatted);
}

void PxAbstractQuestion::setType(QString text)
{
    m_typeText = text;
    if (typeLabel)
        typeLabel->setText(text);
}

void PxAbstractQuestion::setLabels(QStringList words)
{
    QString shown;
    for (const QString &word : words)
        shown += QLatin1Char('|') + word;
    PxPlainText::show(markersLabel, shown);
    labels = words;
}

void PxAbstractQuestion::setNumber(int value)
{
    number = value;
    if (numberLabel)
        numberLabel->setText(QString::number(value) + QLatin1Char('.'));
}

void PxAbstractQuestion::setScore(int value)
{
    score = value;
    if (scoreLabel)
        scoreLabel->setText(tr("Score: %1").arg(value));
}

void PxAbstractQuestion::setPassingScore(int value)
{
    passingScore = value;
}

void PxAbstractQuestion::setPicturePath(QString path)
{
    picturePath = path;
}

void PxAbstractQuestion::setObjectPath(QString path)
{
    objectPath = path;
}

void PxAbstractQuestion::selectThisAnswer(PxAbstractAnswer *)
{
}

void PxAbstractQuestion::setUserResponse(QString text)
{
    userResponse = text;
}

void PxAbstractQuestion::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit questionSelected(this);
}

void PxAbstractQuestion::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(QColor(211, 215, 214), 2));
    painter.setBrush(selected ? QColor(Qt::white) : QColor(219, 234, 241));
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    painter.drawRoundRect(QRect(0, 0, width(), height()), 8, 20);
    QT_WARNING_POP
}

void PxAbstractQuestion::deferAnswers(const QList<PxAnswerRecord> &records)
{
    Q_ASSERT(answers.isEmpty());
    m_deferredAnswers = records;
}

const QList<PxAnswerRecord> &PxAbstractQuestion::deferredAnswers() const
{
    return m_deferredAnswers;
}

QList<PxAnswerRecord> PxAbstractQuestion::takeDeferredAnswers()
{
    return std::exchange(m_deferredAnswers, {});
}

int PxAbstractQuestion::answerCount() const
{
    return answers.size() + m_deferredAnswers.size();
}

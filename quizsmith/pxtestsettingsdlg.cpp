/*
 * Shows the settings of one test in a form and writes them back when the user accepts. The
 * constructor connects the signals, sets the limits and only then loads the test, after which the
 * two change handlers show or hide the fields that depend on a choice. Until accept runs
 * applyToTest, edits exist only in the widgets, so cancelling leaves the test as it was. The test
 * belongs to the caller and may be null, in which case nothing is loaded or stored.
 */
#include "pxtestsettingsdlg.h"

#include "pxquizsmithdialogs.h"
#include "pxtestitem.h"
#include "pxtestlimits.h"
#include "pxtestvalues.h"
#include "ui_pxtestsettingsdlg.h"

PxTestSettingsDlg::PxTestSettingsDlg(QWidget *parent, PxTestItem *test)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxTestSettingsDlg)
    , m_test(test)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);

    const QList<QWidget *> shadowed = { m_ui->headerTitle, m_ui->label, m_ui->label_2,
                                        m_ui->limitedBtn, m_ui->unlimitedBtn, m_ui->questionary };
    for (QWidget *widget : shadowed)
        addLabelShadow(widget);

    const QList<QWidget *> locked = { m_ui->questionary, m_ui->nameLine_2, m_ui->label_2,
                                      m_ui->timeSpin, m_ui->label_3, m_ui->label_4,
                                      m_ui->triesSpin, m_ui->unlimitedBtn, m_ui->limitedBtn };
    // Disabled fields cannot be edited by the user, but loadFromTest still fills them and
    // applyToTest still reads them.
    for (QWidget *widget : locked)
        widget->setEnabled(false);

    connect(m_ui->okBtn, &QPushButton::clicked, this, &PxTestSettingsDlg::accept);
    connect(m_ui->cancelBtn, &QPushButton::clicked, this, &PxTestSettingsDlg::reject);
    connect(m_ui->closeBtn, &QToolButton::clicked, this, &PxTestSettingsDlg::reject);
    // Both radio buttons lead to the same handler. It only looks at the current state, so running
    // twice for one switch does no harm.
    connect(m_ui->limitedBtn, &QRadioButton::toggled, this, &PxTestSettingsDlg::timeLimitChange);
    connect(m_ui->unlimitedBtn, &QRadioButton::toggled, this, &PxTestSettingsDlg::timeLimitChange);
    connect(m_ui->questionary, &QCheckBox::stateChanged, this, &PxTestSettingsDlg::questionaryChange);

    // The numbers as every reader of a test file reads them.
    m_ui->timeSpin->setRange(PxTestValues::TimeLimit.min, PxTestValues::TimeLimit.max);
    // The ranges must be set before loadFromTest, because a spin box clamps a value to the range
    // in force; with the default upper limit of 99, a value of 120 would become 99. A stored value
    // outside the range is likewise clamped, and accepting writes the clamped number back.
    m_ui->triesSpin->setRange(PxTestValues::Tries.min, PxTestValues::Tries.max);
    m_ui->accuracySpin->setRange(PxTestValues::Accuracy.min, PxTestValues::Accuracy.max);
    // A name or description beyond the test limits would make the test unreadable.
    m_ui->nameLine->setMaxLength(PxTestLimits::MaxNameLength);
    // The limit is handed over as a function, which the editor can ask for the number when it
    // needs it.
    m_ui->descriptionLine->setRoom([] { return PxTestLimits::MaxDescriptionLength; });
    connect(m_ui->descriptionLine, &PxLimitedTextEdit::refused, this, [this] {
        PxQuizsmithDialogs::showMessage(this, tr("A test's description can hold at most %1 characters.")
                                                      .arg(PxTestLimits::MaxDescriptionLength),
                                        styleSheet());
    });
    connect(m_ui->descriptionLine, &PxLimitedTextEdit::takenBack, this, [this] {
        PxQuizsmithDialogs::showMessage(this, PxLimitedTextEdit::takenBackNote(), styleSheet());
    });

    loadFromTest();
    // Called directly because the signals fire only on a change: a box that was unchecked and is
    // loaded as unchecked stays silent, and its dependent fields would not be updated.
    questionaryChange();
    timeLimitChange();

    finishSkin(m_ui->headerTestSettingsDlg, m_ui->bodyTestSettingsDlg,
               m_ui->footerTestSettingsDlg, 7, 10);
}

PxTestSettingsDlg::~PxTestSettingsDlg()
{
    // The Ui object only holds pointers; the widgets are children of the dialog and are destroyed
    // with it.
    delete m_ui;
}

void PxTestSettingsDlg::accept()
{
    // Stored before the base class closes the dialog, so the caller finds the new values in the
    // test as soon as exec returns.
    applyToTest();
    PxAbstractDialog::accept();
}

void PxTestSettingsDlg::reject()
{
    PxAbstractDialog::reject();
}

void PxTestSettingsDlg::questionaryChange()
{
    // nameLine_2 holds the end point address, which is not used while the box is checked.
    const bool hidden = m_ui->questionary->checkState() == Qt::Checked;
    m_ui->nameLine_2->setVisible(!hidden);
    m_ui->label_2->setVisible(!hidden);
}

void PxTestSettingsDlg::timeLimitChange()
{
    const bool hidden = m_ui->unlimitedBtn->isChecked();
    m_ui->timeSpin->setVisible(!hidden);
    m_ui->label_3->setVisible(!hidden);
}

void PxTestSettingsDlg::setPictureFolder(const QString &folder)
{
    // The folder is captured by value, because the function outlives this call and its reference
    // parameter.
    m_ui->descriptionLine->setPictureFolder([folder] { return folder; });
    // The constructor has already shown the description without a folder, so it is shown again.
    // This replaces what is in the editor, so the call belongs before any typing.
    if (m_test)
        m_ui->descriptionLine->showTestText(m_test->description, m_test->descriptionIsFormatted());
}

void PxTestSettingsDlg::loadFromTest()
{
    if (!m_test)
        return;
    m_ui->nameLine->setText(m_test->name);
    m_ui->descriptionLine->showTestText(m_test->description, m_test->descriptionIsFormatted());
    m_ui->nameLine_2->setText(m_test->endPointAddress);
    m_ui->questionary->setCheckState(m_test->questionary ? Qt::Checked : Qt::Unchecked);
    // For an unlimited test the spin box is not filled; it is hidden, and applyToTest does not
    // read it either.
    if (m_test->isTimeLimited) {
        m_ui->limitedBtn->setChecked(true);
        m_ui->timeSpin->setValue(m_test->elapsedTime);
    } else {
        m_ui->unlimitedBtn->setChecked(true);
    }
    m_ui->triesSpin->setValue(m_test->tries);
    m_ui->accuracySpin->setValue(m_test->accuracy);
}

void PxTestSettingsDlg::applyToTest()
{
    if (!m_test)
        return;
    m_test->setName(m_ui->nameLine->text());
    // A description left as it was keeps its markup as written; an edited formatted one
    // stays formatted, with what was typed in it.
    if (m_ui->descriptionLine->changedSinceShown()) {
        if (m_ui->descriptionLine->showsFormatted())
            m_test->setFormattedDescription(m_ui->descriptionLine->testText());
        else
            m_test->setDescription(m_ui->descriptionLine->plainText());
    }
    // While the box is checked the stored address is left alone, so it is there again if the test
    // is later switched back.
    if (m_ui->questionary->checkState() == Qt::Checked) {
        m_test->setQuestionary(true);
    } else {
        m_test->setQuestionary(false);
        m_test->setEndPointAddress(m_ui->nameLine_2->text());
    }
    // In the same way, an unlimited test keeps its last elapsedTime.
    if (m_ui->unlimitedBtn->isChecked()) {
        m_test->isTimeLimited = false;
    } else {
        m_test->isTimeLimited = true;
        m_test->setElapsedTime(m_ui->timeSpin->value());
    }
    m_test->setTries(m_ui->triesSpin->value());
    m_test->setAccuracy(m_ui->accuracySpin->value());
}

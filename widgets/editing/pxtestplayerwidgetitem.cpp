/*
 * Builds a single answer row for one of three kinds. The constructor only prepares the preview;
 * setResourceContainer() creates the widgets and copies the text into them, so setText() has to
 * come first.
 */
#include "pxtestplayerwidgetitem.h"

#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>

PxTestPlayerWidgetItem::PxTestPlayerWidgetItem(int tag, int kind, QString resourceFile, QWidget *parent)
    : QWidget(parent)
    , m_resourceFile(resourceFile)
    , m_tag(tag)
    , m_kind(kind)
    , m_preview(new QGraphicsView)
{
    setMinimumHeight(50);
    setMaximumWidth(750);
    // setScene() does not take ownership, so the view is made the scene's parent.
    m_preview->setScene(new QGraphicsScene(m_preview));
    m_preview->setGeometry(0, 0, 50, 50);
    m_preview->setMaximumSize(50, 50);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

PxTestPlayerWidgetItem::~PxTestPlayerWidgetItem()
{
    // Until the row is built the preview has no parent to free it.
    if (!m_preview->parent())
        delete m_preview;
}

void PxTestPlayerWidgetItem::setText(QString text)
{
    m_text = text;
}

void PxTestPlayerWidgetItem::setResourceContainer()
{
    // An existing layout means the row is built; a second set of widgets is not added.
    if (layout())
        return;
    auto *row = new QHBoxLayout(this);
    if (m_kind == 0 || m_kind == 1) {
        if (m_kind == 1)
            row->addWidget(new QCheckBox(m_text, this));
        else
            row->addWidget(new QRadioButton(m_text, this));
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        row->addWidget(m_preview);
        // Set only after addWidget() has given the preview a parent, since a visible widget
        // without one would open as its own window.
        m_preview->setVisible(!m_resourceFile.isEmpty());
    } else if (m_kind == 2) {
        row->addWidget(new QLabel(QStringLiteral("Entar an answer"), this));
        row->addWidget(new QLineEdit(this));
    }
}

#pragma once

#include <QString>
#include <QWidget>

#include "pxwidgetslib_export.h"

class QGraphicsView;

// An answer row with an optional picture preview: a check box (kind 1), a
// radio button (kind 0) or a typed answer (kind 2).
class PXWIDGETSLIB_EXPORT PxTestPlayerWidgetItem : public QWidget
{
    Q_OBJECT
public:
    PxTestPlayerWidgetItem(int tag, int kind, QString resourceFile, QWidget *parent = nullptr);
    ~PxTestPlayerWidgetItem() override;

    void setText(QString text);
    // Builds the row for the kind; call once.
    void setResourceContainer();

private:
    QString m_resourceFile;
    bool m_flag = false;
    QString m_text;
    int m_tag;
    int m_kind;
    QGraphicsView *m_preview;
};

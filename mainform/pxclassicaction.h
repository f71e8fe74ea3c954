#pragma once

#include <QAction>
#include "pxplurexmainformlib_export.h"

// A toolbar or menu entry that reports its command id when triggered.
class PXPLUREXMAINFORMLIB_EXPORT PxClassicAction : public QAction
{
    Q_OBJECT
public:
    explicit PxClassicAction(uchar id);
    ~PxClassicAction() override;

    uchar commandId() const { return m_id; }

signals:
    void classicAction(uchar id);

private slots:
    void onClassicAction();

private:
    uchar m_id;
};

#pragma once

#include <QString>
#include <QWidget>

#include "pxwidgetslib_export.h"

class QLabel;
class QMouseEvent;
class QPaintEvent;
class QPixmap;

// One tile of the question-type chooser: a painted card with the type's icon,
// its title and "CHOOSE". Any mouse press on an enabled tile chooses it.
class PXWIDGETSLIB_EXPORT PxQuestionTypeButton : public QWidget
{
    Q_OBJECT
public:
    PxQuestionTypeButton(int id, const QString &title, const QString &iconPath);
    ~PxQuestionTypeButton() override;

    int id() const { return m_id; }
    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;

signals:
    void typeChosen(PxQuestionTypeButton *button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *makeLabel(const QString &text, const QFont &font);

    int m_id;
    QLabel *m_title = nullptr;
    QPixmap *m_icon = nullptr;
};

#pragma once

#include <QString>
#include <QWidget>
#include "pxtesttoolslib_export.h"

class QGraphicsScene;
class QGraphicsView;
class QMouseEvent;
class QPaintEvent;
class PxEmbeddedObjectPreview;

// One answer of a question with a small preview of its picture or embedded object.
// In edit mode it shows editable controls, in play mode the learner's controls.
class PXTESTTOOLSLIB_EXPORT PxAbstractAnswer : public QWidget
{
    Q_OBJECT
public:
    explicit PxAbstractAnswer(QWidget *parent = nullptr);
    ~PxAbstractAnswer() override;

    virtual void showData();
    void showPicture();
    void showObject();

    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;

    // Read and written directly by the authoring program: order and widths are fixed.
    int number;
    QString text;
    QString picturePath;
    QString objectPath;
    bool playMode;
    bool checked;
    QGraphicsView *previewView;
    QGraphicsScene *previewScene;
    double resolutionCoefficient;
    double dpiCoefficient;

signals:
    void answerSelected(PxAbstractAnswer *answer);

public slots:
    void setPicturePath(QString path);
    void setObjectPath(QString path);
    void setText(QString value);
    void setPlayMode(bool on);
    void contentClicked();
    virtual void setOpt();
    virtual void radioChecking();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PxEmbeddedObjectPreview *m_objectPreview = nullptr; // the unpacked object shown, if any
};

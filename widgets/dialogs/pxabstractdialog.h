#pragma once

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

#include "pxwidgetslib_export.h"

class QAbstractButton;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QPushButton;
class QRect;
class QSize;
class QSvgRenderer;

// Base of every dialog: a frameless window painted with the three skin bands,
// dragged by its frames, with three results (accept 1, notAccept 2, reject 0)
// and a widget tree scaled to the screen it opens on. Enter does the dialog's
// main action (its main button) and Escape cancels. It opens with the focus in
// its first field (the highest one, the leftmost of a row), where there is one.
class PXWIDGETSLIB_EXPORT PxAbstractDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PxAbstractDialog(QWidget *parent = nullptr);
    ~PxAbstractDialog() override;

    double calculateResolutionCoefficient() const;
    double calculateDpiCoefficient() const;
    double getResolutioinCoefficient() const;
    double getDpiCoefficient() const;

    void toReconstruct(double k, double dpi);
    void toScaling(QObject *object, double k, double dpi);

    // The coefficients for a given screen, against the 1366 x 768, 96 DPI reference.
    static double resolutionCoefficientFor(const QSize &screenSize);
    static double dpiCoefficientFor(double logicalDpiX);

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;

    // Recipe helpers shared by the dialogs built on this base.
    static void setSkinIcon(QAbstractButton *button, const QString &fileName, int side);
    // close.png 15, ok.png 20 and cancel.png 18 on the buttons given (null skipped).
    static void setCommonIcons(QAbstractButton *closeBtn, QAbstractButton *okBtn,
                               QAbstractButton *cancelBtn);
    static void addLabelShadow(QWidget *label);
    void connectResult(QAbstractButton *button, const char *resultSlot);
    // OK to accept(), Cancel and the close button to reject() (null skipped); OK is
    // the main button.
    void connectOkCancel(QAbstractButton *okBtn, QAbstractButton *cancelBtn, QAbstractButton *closeBtn);
    // The button that Enter presses wherever the focus is (not a push button: none).
    void setMainButton(QAbstractButton *button);
    // A button that ends the dialog: with the focus on it, Enter presses it.
    void markEndingButton(const QAbstractButton *button);
    // A dialog that asks for one choice from a list opens with the focus in the list,
    // ahead of its buttons: Up and Down choose, Enter accepts, Escape cancels.
    void takeKeysIn(QWidget *list, QWidget *okBtn, QWidget *cancelBtn);
    // Steps Scaling, Frame sizes and Mask, in that order.
    void finishSkin(QWidget *header, QWidget *body, QWidget *footer, int xRound, int yRound);
    // After finishSkin: widens the dialog, its three bands and its outline to what the
    // body's layout needs at least (never narrows it), for contents that need more room
    // in the window's language than the form gives them.
    void widenToBody(QWidget *header, QWidget *body, QWidget *footer);
    void moveToPrimaryScreenCentre();

private:
    void scaleWidgetTree(QWidget *widget, double k, double dpi, bool parentFontScaled);
    static void scaleSizes(QWidget *widget, double k);
    // True when a point size was set; a pixel-sized font keeps its parent's size.
    static bool scaleFont(QWidget *widget, double k, double dpi);
    static bool inheritsParentPointSize(const QWidget *widget);
    void applyScaledStyleSheet(QWidget *widget);
    void renderBand(QPainter *painter, const QString &fileName, const QRect &target);
    void settleEnterKey();
    void roundOutline();
    // A dialog opened from a window opens centred over it; opened from another
    // skinned dialog it also covers that one, so one close button shows at a time.
    void placeOverParent();
    void growBandsTo(const QSize &size);
    QWidget *firstField() const;
    void focusFirstField();

    QPoint dragOffset;
    bool dragging = false;
    int m_xRound = 0;
    int m_yRound = 0;

protected:
    int headerWidth = -1;
    int headerHeight = -1;
    int bodyWidth = -1;
    int bodyHeight = -1;
    int footerWidth = -1;
    int footerHeight = -1;

private:
    double resolutionCoefficient = 0.0;
    double dpiCoefficient = 0.0;
    QSvgRenderer *skinRenderer = nullptr;
    QPushButton *m_mainButton = nullptr;
    QList<const QAbstractButton *> m_endingButtons; // connected to a result, or marked so
    // The three skin bands given to finishSkin; null for a dialog that sizes its own.
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_footer;

private slots:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    virtual void notAccept();

protected slots:
    void reject() override;
    void accept() override;
};

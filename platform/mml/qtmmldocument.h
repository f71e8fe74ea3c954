#pragma once

#include <QPicture>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include "qtmmlwidgetlib_export.h"

class QPainter;
class QPaintDevice;
class QPoint;
class QtMmlDirectLayout;
class QwtMathMLTextEngine;

// Lays out and paints one MathML text at a base font size.
class QTMMLWIDGETLIB_EXPORT QtMmlDocument
{
public:
    QtMmlDocument();
    ~QtMmlDocument();

    void clear();
    // False for a text that does not parse; the out-parameters then say why and where.
    bool setContent(const QString &text, QString *errorMsg = nullptr, int *errorLine = nullptr,
                    int *errorColumn = nullptr);
    QString content() const;
    // Whether the last text given was refused for its size rather than its markup.
    bool tooLarge() const;

    int baseFontPointSize() const;
    void setBaseFontPointSize(int size);

    // The laid-out formula in pixels; empty before a successful setContent.
    QSize size() const;
    // Draws the formula with its top-left corner at pos.
    void paint(QPainter *painter, const QPoint &pos) const;

    // How many texts the engine has laid out in this process. A text is laid out
    // once at any base size: later documents of the same text take that layout.
    static int layoutCount();

private:
    bool failed(const QString &message, int line, int column, QString *errorMsg, int *errorLine,
                int *errorColumn);
    bool tooLargeToDraw(const QString &message, QString *errorMsg, int *errorLine, int *errorColumn);
    bool takeKeptLayout(const QString &text);
    void keepLayout() const;
    QPicture record(const QString &marked, const QtMmlDirectLayout *layout) const;
    void drawWithEngine(QPaintDevice *device, const QString &marked, const QtMmlDirectLayout *layout) const;
    void replay(QPainter *painter, const QPointF &origin) const;
    QRectF inkBox() const;
    qreal scale() const;

    std::unique_ptr<QwtMathMLTextEngine> m_engine;
    QString m_content;
    QSizeF m_layoutSize; // at the engine's own base size
    QRectF m_box;        // what the formula covers, laid-out box and ink, at that size
    QPicture m_picture;  // the formula at that size
    int m_baseFontPointSize = 16;
    bool m_tooLarge = false;
};

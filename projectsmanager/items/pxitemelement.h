#pragma once

#include <QDomElement>
#include <QString>

class QDomDocument;
class QGraphicsEffect;
class PxPageElement;

// What every item element shares: geometry, rotation and opacity attributes, the
// resource file name and the "effects" child. Each item kind states its element's
// particulars in a Form and builds its save and reconstruct from these helpers.
class PxItemElement
{
public:
    // The particulars of one kind's element.
    struct Form
    {
        QString tagName;
        QString widthName = QStringLiteral("width");
        QString heightName = QStringLiteral("height");
        QString defaultWidth = QStringLiteral("60");
        QString defaultHeight = QStringLiteral("80");
        bool hasRotateOpacity = true; // written
        bool readsRotateOpacity = true;
        bool hasResource = false;     // the "file_name" attribute
    };

    // The common values of an element as read.
    struct Values
    {
        qreal x = 0;
        qreal y = 0;
        qreal z = 0;
        qreal width = 0;
        qreal height = 0;
        qreal rotate = 0;
        qreal opacity = 1;
        QString fileName;
    };

    // Creates the kind's element with x, y, z, the size and, by the form, rotate and
    // opacity; the geometry is the one from before a handle drag while one is under way.
    static QDomElement createElement(QDomDocument &doc, const Form &form, const PxPageElement *item);
    // Sets "file_name" to the base name of the resource path.
    static void setFileName(QDomElement &element, const QString &resourcePath);
    // Copies the resource file into folder under its base name; a file already there
    // is kept. True when folder holds the file afterwards.
    static bool copyResource(const QString &folder, const QString &resourcePath);
    // Appends "effects" holding the item's blur or drop shadow, empty without an effect.
    static void appendEffects(QDomDocument &doc, QDomElement &element, const QGraphicsEffect *effect);
    // Writes the whole element of a kind whose content is only the common part.
    static void save(QDomDocument &doc, QDomElement &parent, const Form &form, const PxPageElement *item);

    // The values; "file_name" reduced to a bare name (bareFileName).
    static Values readValues(const QDomElement &element, const Form &form);
    // The last segment of a stored file name, either separator counting; empty for "."
    // and "..". A document's resources sit in its folder under bare names, so a name that
    // climbs out of it or is absolute never reaches a file elsewhere.
    static QString bareFileName(const QString &stored);
    // The stored file's place in folder: folder + "/" + its bare name (the folder itself,
    // which no item takes as a file, when the name is empty).
    static QString resourcePath(const QString &folder, const QString &stored);
    // A new effect (no parent) from the first "effect" of type 1 or 2; null when none.
    static QGraphicsEffect *readEffect(const QDomElement &element);
    // Position, size (through the kind's setSize), rotation, opacity, z and effect.
    static void applyValues(PxPageElement *item, const Values &values, const Form &form, QGraphicsEffect *effect);
    // The common reader: null for an element of another kind; otherwise reads the values
    // and effect, loads the resource from folder (kinds with one) and applies the rest.
    static PxPageElement *reconstruct(PxPageElement *item, const QString &folder, const QDomElement &element,
                                      const Form &form);
};

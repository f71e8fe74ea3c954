#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A minimal presentation package written by hand: parts are added by path and the
// whole is packed into a .pptx file. Defaults give one layout and one master.
class PxPptxPackage
{
public:
    PxPptxPackage();

    void setPart(const QString &path, const QString &text);
    void setBinaryPart(const QString &path, const QByteArray &bytes);
    void removePart(const QString &path);
    // A slide file holding shapes (the children of "p:spTree"), using slideLayout1.xml.
    void addSlide(const QString &file, const QString &shapes, const QString &extraRelationships = QString());
    // "ppt/presentation.xml" with the given children of "p:presentation".
    void setPresentation(const QString &children);
    // Writes the parts under folder and packs them into file; false on failure.
    bool write(const QString &folder, const QString &file) const;

    static QString relationships(const QString &entries);
    static QString relationship(const QString &id, const QString &kind, const QString &target);
    static QString part(const QString &root, const QString &children);
    static QString textShape(const QString &placeholder, const QString &transform, const QString &paragraphs);
    static QString transform(int x, int y, int cx, int cy);

private:
    QMap<QString, QByteArray> m_parts;
};

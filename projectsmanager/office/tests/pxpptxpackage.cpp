#include "pxpptxpackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "pxprojectsziplib.h"

namespace {
const QString relationshipsUri = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
}

PxPptxPackage::PxPptxPackage()
{
    setPresentation("<p:sldSz cx=\"9144000\" cy=\"6858000\"/>");
    setPart("ppt/slideLayouts/slideLayout1.xml", part("p:sldLayout", "<p:cSld><p:spTree/></p:cSld>"));
    setPart("ppt/slideLayouts/_rels/slideLayout1.xml.rels",
            relationships(relationship("rId1", "slideMaster", "../slideMasters/slideMaster1.xml")));
    setPart("ppt/slideMasters/slideMaster1.xml", part("p:sldMaster", "<p:cSld><p:spTree/></p:cSld>"));
    setPart("ppt/slideMasters/_rels/slideMaster1.xml.rels", relationships(QString()));
}

void PxPptxPackage::setPart(const QString &path, const QString &text)
{
    m_parts[path] = text.toUtf8();
}

void PxPptxPackage::setBinaryPart(const QString &path, const QByteArray &bytes)
{
    m_parts[path] = bytes;
}

void PxPptxPackage::removePart(const QString &path)
{
    m_parts.remove(path);
}

void PxPptxPackage::addSlide(const QString &file, const QString &shapes, const QString &extraRelationships)
{
    setPart("ppt/slides/" + file, part("p:sld", "<p:cSld><p:spTree>" + shapes + "</p:spTree></p:cSld>"));
    setPart("ppt/slides/_rels/" + file + ".rels",
            relationships(relationship("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")
                          + extraRelationships));
}

void PxPptxPackage::setPresentation(const QString &children)
{
    setPart("ppt/presentation.xml", part("p:presentation", children));
}

bool PxPptxPackage::write(const QString &folder, const QString &file) const
{
    for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
        const QString path = folder + "/" + it.key();
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(it.value()) < 0)
            return false;
    }
    return PxProjectsZipLib::zip(folder, file, true) == 0;
}

QString PxPptxPackage::relationships(const QString &entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           + entries + "</Relationships>";
}

QString PxPptxPackage::relationship(const QString &id, const QString &kind, const QString &target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + relationshipsUri + "/" + kind + "\" Target=\"" + target
           + "\"/>";
}

QString PxPptxPackage::part(const QString &root, const QString &children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root
           + " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
             " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\""
             " xmlns:r=\""
           + relationshipsUri + "\">" + children + "</" + root + ">";
}

QString PxPptxPackage::textShape(const QString &placeholder, const QString &transform, const QString &paragraphs)
{
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr/><p:nvPr>" + placeholder
           + "</p:nvPr></p:nvSpPr><p:spPr>" + transform + "</p:spPr><p:txBody><a:bodyPr/>" + paragraphs
           + "</p:txBody></p:sp>";
}

QString PxPptxPackage::transform(int x, int y, int cx, int cy)
{
    return QString("<a:xfrm><a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>")
        .arg(x)
        .arg(y)
        .arg(cx)
        .arg(cy);
}

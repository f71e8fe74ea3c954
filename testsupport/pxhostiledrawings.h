#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <zlib.h>

// Drawings (SVG) built at test time: honest ones of many shapes, and hostile ones whose
// text makes a parser work far beyond its size.
namespace PxHostileDrawings {

// The opening of a drawing of width x height units that holds what follows it.
inline QByteArray opening(int width = 40, int height = 20)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + QByteArray::number(width) + "' height='"
           + QByteArray::number(height) + "' viewBox='0 0 " + QByteArray::number(width) + " "
           + QByteArray::number(height) + "'>";
}

// elements rectangles of the drawing's whole size in colour, one after another: an honest
// drawing of about 80 bytes an element, drawn in that colour.
inline QByteArray honest(int elements, const QByteArray &colour = "#ff0000")
{
    const QByteArray rect = "<rect x='0' y='0' width='40' height='20' fill='" + colour + "' stroke='none'/>\n";
    return opening() + rect.repeated(elements) + "</svg>\n";
}

// elements rectangles of attributes attributes each besides their geometry: each element
// keeps the bound on one element's attributes, and a parser that compares each attribute
// with the others of its element does attributes squared work an element. 3,000 elements
// of 999 attributes make 27 MB.
inline QByteArray spreadAttributes(int elements = 3000, int attributes = 999)
{
    QByteArray extra;
    for (int i = 0; i < attributes - 4; ++i)
        extra += " a" + QByteArray::number(i) + "='1'";
    const QByteArray rect = "<rect x='0' y='0' width='40' height='20'" + extra + "/>\n";
    return opening() + rect.repeated(elements) + "</svg>\n";
}

// One element of attributes attributes.
inline QByteArray manyAttributes(int attributes)
{
    return spreadAttributes(1, attributes);
}

// Entities that each hold ten of the one before, levels deep, used once in a text.
inline QByteArray laughs(int levels = 9)
{
    QByteArray declarations = "<!ENTITY l0 'ha'>";
    for (int i = 1; i <= levels; ++i) {
        const QByteArray before = "&l" + QByteArray::number(i - 1) + ";";
        declarations += "<!ENTITY l" + QByteArray::number(i) + " '" + before.repeated(10) + "'>";
    }
    return "<?xml version='1.0'?><!DOCTYPE svg [" + declarations + "]>" + opening() + "<text>&l"
           + QByteArray::number(levels) + ";</text></svg>\n";
}

// depth groups, each inside the one before.
inline QByteArray nested(int depth)
{
    return opening() + QByteArray("<g>").repeated(depth) + QByteArray("</g>").repeated(depth) + "</svg>\n";
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes as gzip writes them, as in an .svgz file.
inline QByteArray gzipped(const QByteArray &bytes)
{
    z_stream z = {};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(bytes.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace PxHostileDrawings

#pragma once

#include <QString>
#include <QUrl>
#include "pxutilslib_export.h"

// The addresses a lesson's links, pictures and frames point to, read as a browser reads
// them, and let through only for what a lesson means: web, mail and file-transfer
// addresses, and files of an exported package. Whatever else a lesson holds (a script,
// data or a local file dressed as a link) keeps its text and loses its target, in the
// packages and when a link is clicked in the programs alike.
class PXUTILSLIB_EXPORT PxLinkAddress
{
public:
    // What the address points at: a link's target, or a picture shown in the page (which
    // may also be raster picture data held in the address itself).
    enum Use { Link, Picture };

    // The address as a browser's URL reader takes it: C0 controls and spaces taken off
    // both ends, tabs and line breaks taken out everywhere.
    static QString browserReading(const QString &address);
    // The scheme a browser finds in the address, in lower case; empty for a relative one.
    static QString scheme(const QString &address);
    // The address to write into a package page (before escaping it for the markup): the
    // browser's reading of it for an http, https, mailto or ftp address, or for a file
    // at or below the package's pages; empty for anything else.
    static QString forPackage(const QString &address, Use use = Link);
    // The address a click on a link in the programs opens: an http, https, mailto or ftp
    // address; an invalid URL for anything else, which is then not opened.
    static QUrl forOpening(const QString &address);
};

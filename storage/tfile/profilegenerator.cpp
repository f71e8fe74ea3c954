/*
 * Generates qmake project files for a folder of libraries. GenerateProFiles looks at the direct
 * subfolders of root and passes each one that contains a LIB folder to GenerateLibraryProFile,
 * which adds it to the shared all_libs.pro and writes the library's own project file. The
 * aggregate is opened for the first library, handed on through a pointer and saved once at the
 * end. It is only ever extended, while a library's own file is built anew on each run.
 */
#include "profilegenerator.h"

#include <QByteArray>
#include <QString>
#include <cstring>

#include "fileenum.h"
#include "pathutils.h"
#include "tfile.h"
#include "wstring.h"
#include "wstrings.h"

namespace {

// Used both for writing names and for searching them, so that the bytes of a name match those
// already in the file.
const int kCodePage = 1251;
const char kLineEnd[] = "\r\n";

const char* const kLibraryHeader[] = {
    "QT -= gui",
    "TEMPLATE = lib",
    "#CONFIG += staticlib",
    "",
    "QMAKE_CXXFLAGS += -fpack-struct=1",
    "QMAKE_CXXFLAGS += -fshort-wchar",
    "",
    "debug{",
    "DEFINES += _DEBUG",
    "}",
    "DEFINES += PXPROJECTSMANAGERLIB_LIBRARY",
    "",
};

const char* const kLibraryFooter[] = {
    "QT_PATH = $$[QT_INSTALL_PREFIX]/include/",
    "INCLUDEPATH += $$QT_PATH",
    "INCLUDEPATH += $$join(QT_PATH,,,QtCore)",
    "INCLUDEPATH += $$join(QT_PATH,,,QtWidgets)",
    "INCLUDEPATH += $$join(QT_PATH,,,QtANGLE)",
    "INCLUDEPATH += $$join(QT_PATH,,,QtGui)",
    "INCLUDEPATH += ../",
    "",
    "CONFIG(debug, debug|release) {",
    "",
    "} else {",
    "",
    "}",
};

void put(BufStream* out, const char* text)
{
    const int n = int(std::strlen(text));
    // Replacing an empty range at the current position inserts the text there, without overwriting
    // what follows. Consecutive puts rely on the position moving past the inserted bytes.
    if (n > 0)
        out->Replace(out->Pos(), out->Pos(), const_cast<char*>(text), n);
}

void putWide(BufStream* out, const char16_t* text)
{
    put_WCHAR_as_byte(out, text, -1, kCodePage);
}

void putLine(BufStream* out, const char* text)
{
    put(out, text);
    put(out, kLineEnd);
}

QString qText(const char16_t* p)
{
    return QString::fromUtf16(p);
}

// The code-page bytes of a wide text, as put_WCHAR_as_byte writes them.
QByteArray codePageBytes(const char16_t* text)
{
    QByteArray bytes;
    for (; *text; ++text)
        bytes.append(UnitToCodePageByte(*text, kCodePage));
    return bytes;
}

int indexOf(BufStream* s, const QByteArray& what)
{
    // fromRawData does not copy, so this view holds only as long as the stream is unchanged.
    const QByteArray content = QByteArray::fromRawData(*s->pdata, int(s->count));
    return content.indexOf(what);
}

// The aggregate file lists a library when it holds the library's own
// "SUBDIRS += " line; a name inside another library's name does not count.
bool isRegistered(BufStream* allLibs, const char16_t* libName)
{
    const QByteArray line = QByteArray("SUBDIRS += ") + codePageBytes(libName);
    const QByteArray content = QByteArray::fromRawData(*allLibs->pdata, int(allLibs->count));
    for (int from = 0; from <= content.size();) {
        int end = content.indexOf('\n', from);
        // A last line without '\n' ends at the content size; from then becomes size + 1, which
        // ends the loop.
        if (end < 0)
            end = content.size();
        // A '\r' before the '\n' is left out of the comparison, so both kinds of line end match.
        int stop = end;
        if (stop > from && content.at(stop - 1) == '\r')
            --stop;
        if (content.mid(from, stop - from) == line)
            return true;
        from = end + 1;
    }
    return false;
}

void putLibsLine(BufStream* out, const char16_t* libName, const char* configuration)
{
    put(out, "#LIBS += -L$$PWD$$PLUREX_LIBS_PATH/PxProjects");
    putWide(out, libName);
    put(out, configuration);
    put(out, " -lPxProjects");
    putWide(out, libName);
    put(out, kLineEnd);
}

void registerLibrary(TFile* allLibs, const char16_t* libName)
{
    // The LIBS lines go in front of the first "#REF", which leaves the marker in place for the
    // next library. Without a marker they are skipped, but the library is still registered at the
    // end.
    const int ref = indexOf(allLibs, QByteArray("#REF"));
    if (ref >= 0) {
        allLibs->SetPos(ref);
        putLibsLine(allLibs, libName, "/Debug)");
        putLibsLine(allLibs, libName, "/Release)");
    }
    // The position may still be at the marker, so it has to move to the end before the entry is
    // added.
    allLibs->ToEnd();
    put(allLibs, kLineEnd);
    PutSettingLine(allLibs, "SUBDIRS += ", libName);
    // For a library named Net this line reads "Net.file = Net/PxProjectsNet.pro".
    putWide(allLibs, libName);
    put(allLibs, ".file = ");
    putWide(allLibs, libName);
    put(allLibs, "/PxProjects");
    putWide(allLibs, libName);
    put(allLibs, ".pro");
    put(allLibs, kLineEnd);
}

void writeLibraryProFile(const QString& libDir, const char16_t* libName, const char16_t* libsPath)
{
    const QString path = libDir + QStringLiteral("/PxProjects") + qText(libName) + QStringLiteral(".pro");
    TFile file(UnitsOf(path), 0, TF_CREATE, BS_TEXT);
    // TF_CREATE may have opened an existing file; its old content is dropped, so manual edits do
    // not survive a run.
    file.Empty();
    for (const char* line : kLibraryHeader)
        putLine(&file, line);
    // The slash is part of the fixed text, so libsPath "x/libs" is written as "/x/libs".
    PutSettingLine(&file, "PLUREX_LIBS_PATH = /", libsPath);
    for (const char* line : kLibraryFooter)
        putLine(&file, line);
    // These two removals must stay ahead of the lists below, as they would delete every line the
    // lists add.
    RemoveLinesStartingWith(&file, "SOURCES");
    RemoveLinesStartingWith(&file, "HEADERS");
    PutFileListLines(&file, "HEADERS += ", UnitsOf(libDir), "*.h");
    PutFileListLines(&file, "SOURCES += ", UnitsOf(libDir), "*.cpp");
    PutFileListLines(&file, "SOURCES += ", UnitsOf(libDir), "*.c");
    file.Save(nullptr);
}

} // namespace

void GenerateProFiles(const char16_t* root, const char16_t* libsPath)
{
    PtrArray<WString> folders(20, 20);
    // Only direct subfolders are wanted. The pattern has no effect on folders, but EnumFilesEx
    // needs a last part after the '/' to split off.
    ListSubdirectories(UnitsOf(qText(root) + QStringLiteral("/*.*")), 0, &folders);
    // Stays null when no library is found, and then no all_libs.pro is opened or saved.
    TFile* allLibs = nullptr;
    for (long long i = 0; i < folders.count; ++i) {
        const char16_t* folder = (*folders.pdata)[i]->str;
        const QString lib = qText(folder) + QStringLiteral("/LIB");
        if (WhatAboutPath(UnitsOf(lib)) == PATH_FOLDER)
            GenerateLibraryProFile(&allLibs, folder, libsPath);
    }
    if (allLibs) {
        allLibs->Save(nullptr);
        delete allLibs;
    }
}

void GenerateLibraryProFile(TFile** allLibs, const char16_t* libDir, const char16_t* libsPath)
{
    const char16_t* sep = find_path_separatorR(libDir, nullptr);
    if (!sep)
        return;
    // Points into libDir: "/r/Net" gives the name "Net" and the root folder "/r".
    const char16_t* libName = sep + 1;
    const QString rootDir = QString::fromUtf16(libDir, int(sep - libDir));
    if (!*allLibs) {
        const QString path = rootDir + QStringLiteral("/all_libs.pro");
        *allLibs = new TFile(UnitsOf(path), 0, TF_CREATE, BS_TEXT);
        // The opening lines go only into an empty aggregate; an existing one keeps its content and
        // gains just the libraries it lacks.
        if ((*allLibs)->IsEmpty()) {
            putLine(*allLibs, "TEMPLATE = subdirs");
            putLine(*allLibs, "CONFIG += ordered");
            putLine(*allLibs, "#REF");
        }
    }
    if (!isRegistered(*allLibs, libName))
        registerLibrary(*allLibs, libName);
    writeLibraryProFile(qText(libDir), libName, libsPath);
}

// Appends one line for each matching file in dir and the folders below it, with the path relative
// to dir.
void PutFileListLines(BufStream* out, const char* prefix, const char16_t* dir, const char* pattern)
{
    out->ToEnd();
    const QString folder = qText(dir);
    PtrArray<WString> files(50, 50);
    ListFiles(UnitsOf(folder + QLatin1Char('/') + QLatin1String(pattern)), 1, &files);
    // Cuts the folder and its slash: for "/r/Net" skip is 7, so "/r/Net/src/a.h" is written as
    // "src/a.h".
    const int skip = folder.size() + 1;
    for (long long i = 0; i < files.count; ++i) {
        const char16_t* path = (*files.pdata)[i]->str;
        if (PathLength(path) >= skip)
            PutSettingLine(out, prefix, path + skip);
    }
}

void PutSettingLine(BufStream* out, const char* text, const char16_t* value)
{
    put(out, text);
    putWide(out, value);
    put(out, kLineEnd);
}

// Expects lines that end in "\r\n", as putLine writes them, because a line is found by its '\r'.
void RemoveLinesStartingWith(BufStream* s, const char* prefix)
{
    const int n = int(std::strlen(prefix));
    int start = 0;
    while (start < s->count) {
        // Fetched again on each pass, since Replace changes the content and may move it.
        const char* content = *s->pdata;
        const int size = int(s->count);
        const void* cr = std::memchr(content + start, '\r', size_t(size - start));
        // The 2 covers "\r\n"; the check below pulls the end back when the text stops right after
        // '\r'.
        int end = cr ? int(static_cast<const char*>(cr) - content) + 2 : size;
        if (end > size)
            end = size;
        // After a removal start stays put, because the next line has slid into its place. The
        // length test keeps memcmp inside the content.
        if (n > 0 && start + n <= size && std::memcmp(content + start, prefix, size_t(n)) == 0)
            s->Replace(start, end, nullptr, 0);
        else
            start = end;
    }
}

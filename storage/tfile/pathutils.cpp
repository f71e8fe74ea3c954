/*
 * Takes UTF-16 paths apart, compares them and puts them together again, accepting both separators
 * on input. SetQPath is the bridge to Qt and the file system: QPathOf and SamePath go through it
 * to get '/' form. RelativePathToAbsolutePath relies on BreakPathRestToSections, which in turn
 * uses GetFileExtension to cut the extension off the last section. Buffers count UTF-16 units, but
 * the BufStream in CopyDirectoryPath counts bytes.
 */
#include "pathutils.h"

#include <QFileInfo>
#include <QString>
#include <sys/stat.h>

#include "bufstream.h"
#include "wstring.h"

namespace {

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

QString toQString(const char16_t* p, int n)
{
    return QString::fromUtf16(p, n);
}

// Both paths name one existing file (one device and inode).
bool sameExistingFile(const char16_t* a, const char16_t* b)
{
    struct stat sa, sb;
    // stat follows links, so a link and its target count as one file. If either path is missing
    // the answer is false.
    if (::stat(QFile::encodeName(QPathOf(a)).constData(), &sa) != 0
        || ::stat(QFile::encodeName(QPathOf(b)).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

int PathLength(const char16_t* p)
{
    int n = 0;
    if (p)
        while (p[n])
            ++n;
    return n;
}

QString QPathOf(const char16_t* p)
{
    QString q;
    SetQPath(&q, p, -1);
    return q;
}

// The cast only suits interfaces that take a non-const pointer; the units still belong to the
// string and must not be written.
char16_t* UnitsOf(const QString& s)
{
    return reinterpret_cast<char16_t*>(const_cast<ushort*>(s.utf16()));
}

char16_t* find_path_separatorL(const char16_t* p, char16_t* found)
{
    for (; p && *p; ++p) {
        if (isSeparator(*p)) {
            if (found)
                *found = *p;
            return const_cast<char16_t*>(p);
        }
    }
    return nullptr;
}

// found, when given, receives the separator character that was met and is left untouched when
// there is none.
char16_t* find_path_separatorR(const char16_t* p, char16_t* found)
{
    for (int i = PathLength(p) - 1; i >= 0; --i) {
        if (isSeparator(p[i])) {
            if (found)
                *found = p[i];
            return const_cast<char16_t*>(p + i);
        }
    }
    return nullptr;
}

void SetQPath(QString* dst, const char16_t* p, int n)
{
    *dst = p ? toQString(p, n < 0 ? PathLength(p) : n) : QString();
    dst->replace(QLatin1Char('\\'), QLatin1Char('/'));
}

char16_t* GetFileExtension(Buffer<char16_t>* ext, const char16_t* p, int n)
{
    if (!p)
        return nullptr;
    if (n < 0)
        n = PathLength(p);
    int dot = -1;
    // The scan does not stop at the first dot it meets, so the leftmost dot of the last section
    // wins: "a/b.tar.gz" gives ".tar.gz", and ".profile" is all extension.
    for (int i = n - 1; i >= 0 && !isSeparator(p[i]); --i) {
        if (p[i] == u'.')
            dot = i;
    }
    if (dot < 0)
        return nullptr;
    if (ext) {
        const char16_t zero = 0;
        ext->iWrite(const_cast<char16_t*>(p + dot), n - dot);
        // The terminator is counted in ext, so users of the buffer must take one off its count to
        // get the length.
        ext->iAppend(const_cast<char16_t*>(&zero), 1);
    }
    return const_cast<char16_t*>(p + dot);
}

// Splits "a/b/c.txt" into sections "a", "b" and "c", with ".txt" in ext. A trailing separator
// yields an empty last section. The sections are new objects added to the array by pointer.
void BreakPathRestToSections(const char16_t* p, PtrArray<WString>* sections, Buffer<char16_t>* ext)
{
    const char16_t* e = GetFileExtension(ext, p, -1);
    if (!e)
        e = p + PathLength(p);
    const char16_t* start = p;
    for (const char16_t* sep = find_path_separatorL(start, nullptr); sep && sep < e;
         sep = find_path_separatorL(start, nullptr)) {
        WString* section = new WString(start, int(sep - start));
        sections->iAppend(&section, 1);
        start = sep + 1;
    }
    WString* last = new WString(start, int(e - start));
    sections->iAppend(&last, 1);
}

int SamePath(const char16_t* a, const char16_t* b)
{
    const int n = PathLength(a);
    // Swapping one separator for the other keeps the length, so paths of different length can be
    // refused at once.
    if (n != PathLength(b))
        return 0;
    bool exact = true;
    for (int i = 0; i < n; ++i) {
        if (isSeparator(a[i]) != isSeparator(b[i]))
            return 0;
        // A differing letter does not end the loop: it may be a difference in case only, which is
        // settled below.
        if (!isSeparator(a[i]) && a[i] != b[i])
            exact = false;
    }
    if (exact)
        return 1;
    // Letter case counts on Linux: names differing only in case are one file
    // only where the file system says so (a case-insensitive mount).
    QString qa, qb;
    SetQPath(&qa, a, n);
    SetQPath(&qb, b, n);
    if (qa.compare(qb, Qt::CaseInsensitive) != 0)
        return 0;
    return sameExistingFile(a, b) ? 1 : 0;
}

// Resolves rel against the file path in base, in place. With base "/p/q/doc.txt" and rel "../x",
// one ".." is counted, "x" takes the base extension, the sections p, q, doc shrink to p, and the
// result is "/p/x.txt". On failure rel is left empty.
int RelativePathToAbsolutePath(Buffer<char16_t>* rel, const char16_t* base)
{
    char16_t* units = *rel->pdata;
    int len = int(rel->count);
    // Trailing spaces and terminators go first, since the extension is later appended right at the
    // end.
    while (len > 0 && (units[len - 1] == u' ' || units[len - 1] == 0))
        --len;
    rel->iDelete(len, int(rel->count) - len);

    int ups = 0;
    while (rel->count >= 3 && (*rel->pdata)[0] == u'.' && (*rel->pdata)[1] == u'.'
           && isSeparator((*rel->pdata)[2])) {
        rel->iDelete(0, 3);
        ++ups;
    }

    const char16_t* firstSep = find_path_separatorL(base, nullptr);
    if (!firstSep) {
        rel->iEmpty();
        return 0;
    }
    PtrArray<WString> sections(10, 10);
    Buffer<char16_t> baseExt(10, 10);
    BreakPathRestToSections(firstSep + 1, &sections, &baseExt);
    // The file name is a section too, so a base of three sections allows at most two "..".
    if (sections.count <= ups) {
        rel->iEmpty();
        return 0;
    }
    if (baseExt.count > 0 && !GetFileExtension(nullptr, *rel->pdata, int(rel->count)))
        rel->iAppend(*baseExt.pdata, int(baseExt.count) - 1);

    // Drops the file name and one folder for each "..".
    sections.Replace(int(sections.count) - ups - 1, int(sections.count), nullptr, 0);
    const char16_t slash = u'/';
    // Every insertion is at the front, so the sections run backwards and the slash goes in before
    // the text it must follow.
    for (long long i = sections.count - 1; i >= 0; --i) {
        const char16_t* text = (*sections.pdata)[i]->str;
        rel->iInsertAt(0, const_cast<char16_t*>(&slash), 1);
        rel->iInsertAt(0, const_cast<char16_t*>(text), PathLength(text));
    }
    rel->iInsertAt(0, const_cast<char16_t*>(base), int(firstSep - base) + 1);
    const char16_t zero = 0;
    rel->iAppend(const_cast<char16_t*>(&zero), 1);
    return 1;
}

char16_t* CopyDirectoryPath(const QString& dir, int withSeparator, const char16_t* tail)
{
    if (dir.isEmpty())
        return nullptr;
    BufStream out(dir.size() * 2 + 64, 100, BS_BINARY);
    out.iAppend(const_cast<ushort*>(dir.utf16()), dir.size() * 2);
    const bool hasSeparator = isSeparator(dir.at(dir.size() - 1).unicode());
    if (withSeparator && !hasSeparator) {
        const char16_t slash = u'/';
        out.iAppend(const_cast<char16_t*>(&slash), 2);
    } else if (!withSeparator && hasSeparator) {
        // One unit is two bytes. Without a separator, "/a/" and tail ".bak" give "/a.bak".
        out.iDelete(int(out.count) - 2, 2);
    }
    if (tail)
        out.iAppend(const_cast<char16_t*>(tail), PathLength(tail) * 2);
    return StringFromBuffer(&out);
}

WString* DocName(const char16_t* path)
{
    // baseName ends at the first dot, so "b.tar.gz" gives "b", in line with GetFileExtension. The
    // caller owns the new string.
    const QString base = QFileInfo(QPathOf(path)).baseName();
    return new WString(reinterpret_cast<const char16_t*>(base.utf16()), base.size());
}

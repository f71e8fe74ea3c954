// Kept apart from the library's headers: libzip's <zip.h> must not meet ours.
#include <QFile>
#include <zip.h>

#include "ziptesthelpers.h"

namespace ZipTest {

ZipTree libzipRead(const QString& archive)
{
    ZipTree tree;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &error);
    if (!z)
        return tree;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) {
            tree.clear();
            break;
        }
        QByteArray data(int(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        const zip_int64_t got = f ? zip_fread(f, data.data(), st.size) : -1;
        // A CRC mismatch shows up when the file is closed.
        const int closed = f ? zip_fclose(f) : -1;
        if (got != zip_int64_t(st.size) || closed != 0) {
            tree.clear();
            break;
        }
        tree.insert(QString::fromUtf8(st.name), data);
    }
    zip_discard(z);
    return tree;
}

} // namespace ZipTest

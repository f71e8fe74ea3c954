// Makes small hostile files as they could come by mail (a lesson whose page holds an
// element of tens of thousands of attributes, one text of 300 MiB, a page of bare
// elements, entities that double the text; the same element in an SVG picture and in a
// formula) and times what the editor does with each, in a fresh process per case: the
// file-type probe and the load of the editor's open, the drawing of the picture, the
// formula's layout. It prints the time, the peak memory of the process and the outcome.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

#include "pxdocument.h"
#include "pxgraphicssvgitem.h"
#include "pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxreadfailure.h"
#include "qtmmldocument.h"

namespace {

const char *const CaseArgument = "--case";

qint64 peakMebibytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) / 1024;
}

QByteArray attributes(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "='" + QByteArray::number(i % 7) + "'";
    return text;
}

// Letters that pack about 100:1, as a long text with a few odd letters does, within the
// archive's bound of expansion.
QByteArray letters(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray text(size, 'a');
    for (int i = 0; i < size; i += 40 + int(random.bounded(40)))
        text[i] = char('a' + random.bounded(26));
    return text;
}

// document.xml of a lesson of one page holding content, written piece by piece.
bool writeLesson(const QString &folder, const std::function<void(QFile &)> &content, const QByteArray &head = {})
{
    QFile file(folder + "/document.xml");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(head + "<Version_20130212><Project name='Mail'><Page name='p' width='800' height='600'>");
    content(file);
    file.write("</Page></Project></Version_20130212>\n");
    return file.error() == QFile::NoError;
}

bool makeLesson(const QString &name, const QString &work, QString *archive)
{
    const QString folder = work + "/" + name;
    QDir().mkpath(folder);
    bool ok = false;
    if (name.startsWith("attributes-")) {
        const QByteArray item = "<TextObject x='1' y='1'" + attributes(name.mid(11).toInt()) + "/>";
        ok = writeLesson(folder, [&](QFile &f) { f.write(item); });
    } else if (name == "one-text-300MiB") {
        ok = writeLesson(folder, [](QFile &f) {
            f.write("<TextObject>");
            for (int mib = 0; mib < 300; ++mib)
                f.write(letters(1 << 20, quint32(mib)));
            f.write("</TextObject>");
        });
    } else if (name == "bare-elements-200MiB") {
        // Groups of a thousand, so that no element holds more children than a page may.
        ok = writeLesson(folder, [](QFile &f) {
            QByteArray group = "<g>";
            for (int i = 0; i < 1000; ++i)
                group += "<b/><!--" + QByteArray::number(i * 7919 % 100) + "-->";
            group += "</g>";
            for (qint64 written = 0; written < (qint64(200) << 20); written += group.size())
                f.write(group);
        });
    } else if (name == "entities-100MiB") {
        ok = writeLesson(
            folder,
            [](QFile &f) {
                // 100 MiB of text whose entities add as much again.
                for (int mib = 0; mib < 100; ++mib)
                    f.write("<!--" + letters(1 << 20, quint32(mib)) + "-->");
                f.write(QByteArray("&e;").repeated((100 << 20) / 4000));
            },
            "<!DOCTYPE Version_20130212 [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>");
    }
    *archive = work + "/" + name + ".pxf";
    return ok && PxProjectsZipLib::zip(folder, *archive, true) == PxProjectsZipLib::ZipOk;
}

// One case in this process; the outcome for the report.
QString runCase(const QString &name)
{
    QTemporaryDir work;
    PxProjectsManager manager(work.path() + "/manager", true);
    if (name.startsWith("svg-")) {
        const QString path = work.filePath("drawing.svg");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return "no file";
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20'"
                   + attributes(name.mid(4).toInt()) + "/></svg>");
        file.close();
        QElapsedTimer timer;
        timer.start();
        PxGraphicsSvgItem item;
        item.setResourceFile(path);
        return QString("%1 ms").arg(timer.elapsed());
    }
    if (name.startsWith("formula-")) {
        const QString mml = "<math><mi" + QString::fromLatin1(attributes(name.mid(8).toInt())) + ">x</mi></math>";
        QElapsedTimer timer;
        timer.start();
        QtMmlDocument document;
        const bool drawn = document.setContent(mml);
        return QString("%1 ms, %2").arg(timer.elapsed()).arg(drawn ? "drawn" : "refused");
    }
    QString archive;
    if (!makeLesson(name, work.path(), &archive))
        return "lesson not made";
    const qint64 before = peakMebibytes();
    QElapsedTimer timer;
    timer.start();
    const int kind = manager.checkPxfType(archive);
    const qint64 probe = timer.elapsed();
    short error = 0;
    bool cancel = false;
    PxDocument *document = kind == 0 ? manager.loadDocument(archive, PxProjectsManager::NativeFile, error, cancel)
                                     : nullptr;
    const QString outcome = document ? QStringLiteral("opened") : QStringLiteral("refused: ") + PxReadFailure::reason();
    delete document;
    return QString("probe %1 ms, open %2 ms, peak rise %3 MiB, %4")
        .arg(probe)
        .arg(timer.elapsed())
        .arg(peakMebibytes() - before)
        .arg(outcome);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(CaseArgument);
    if (at > 0 && at + 1 < args.size()) {
        const QString outcome = runCase(args.at(at + 1));
        std::printf("%s\t%s\t(process peak %lld MiB)\n", qPrintable(args.at(at + 1)), qPrintable(outcome),
                    peakMebibytes());
        return 0;
    }
    QStringList cases{"attributes-50000", "attributes-100000", "attributes-200000", "svg-50000",
                      "formula-50000",    "one-text-300MiB",   "bare-elements-200MiB", "entities-100MiB"};
    // PX_BENCH_XML_CASES=<a,b> runs some of them.
    if (!qEnvironmentVariableIsEmpty("PX_BENCH_XML_CASES"))
        cases = QString::fromLocal8Bit(qgetenv("PX_BENCH_XML_CASES")).split(QLatin1Char(','));
    for (const QString &name : cases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(), {CaseArgument, name});
        child.waitForFinished(-1);
        std::fflush(stdout);
    }
    return 0;
}

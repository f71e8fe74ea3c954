#include "pxtrialrunner.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <cerrno>
#include <csignal>
#include <exception>
#include <new>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include "pxlayouttrialhelper.h"
#include "pxlayouttrialrequest.h"
#include "pxrefusedmemory.h"

namespace {

// Requests larger than this are refused: the program shapes texts far below.
constexpr quint32 MaxFrame = 256u << 20;

[[noreturn]] void pastTime(int)
{
    ::_exit(PxLayoutTrialHelper::ExitPastTime);
}

[[noreturn]] void pastMemory()
{
    ::_exit(PxLayoutTrialHelper::ExitPastMemory);
}

// A fault once memory was refused is the trial past its memory; any other, the crash it is.
void fault(int signal)
{
    if (PxRefusedMemory::any())
        pastMemory();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

[[noreturn]] void terminated()
{
    if (PxRefusedMemory::any())
        pastMemory();
    ::signal(SIGABRT, SIG_DFL);
    ::abort();
}

bool readAll(char *data, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(STDIN_FILENO, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= size_t(got);
    }
    return true;
}

bool writeAll(int answers, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(answers, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= size_t(put);
    }
    return true;
}

void armTimer(int milliseconds)
{
    itimerval timer{};
    timer.it_value.tv_sec = milliseconds / 1000;
    timer.it_value.tv_usec = (milliseconds % 1000) * 1000;
    ::setitimer(ITIMER_PROF, &timer, nullptr);
}

} // namespace

PxTrialRunner::PxTrialRunner()
{
    // Answers go out on a descriptor of their own: whatever a library prints goes to errors.
    m_answers = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    ::signal(SIGPROF, pastTime);
    // Memory refused ends a trial as Qt meets it: an allocation Qt checks throws, and
    // nothing catches it.
    std::set_new_handler(pastMemory);
    std::set_terminate(terminated);
    for (const int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE})
        ::signal(signal, fault);
    // Fonts and the layout's own tables are loaded once, before what a trial may take is
    // counted from.
    PxLayoutTrialRequest warmUp = PxLayoutTrialRequest::of(QStringLiteral("<p>x <b>y</b></p>"), nullptr, 100);
    tryLayout(warmUp);
    m_startSpace = addressSpace();
}

qint64 PxTrialRunner::addressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readLine().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

bool PxTrialRunner::readFrame(QByteArray *frame)
{
    quint32 size = 0;
    if (!readAll(reinterpret_cast<char *>(&size), sizeof size) || size > MaxFrame)
        return false;
    frame->resize(int(size));
    return readAll(frame->data(), size);
}

void PxTrialRunner::limit(const PxLayoutTrialRequest &request)
{
#if !defined(__SANITIZE_ADDRESS__) // the sanitizers reserve far more address space than they use
    rlimit space{};
    ::getrlimit(RLIMIT_AS, &space);
    const rlim_t wanted = rlim_t(m_startSpace) + rlim_t(request.memoryMiB) * 1024 * 1024;
    space.rlim_cur = space.rlim_max == RLIM_INFINITY ? wanted : qMin(wanted, space.rlim_max);
    ::setrlimit(RLIMIT_AS, &space);
#else
    Q_UNUSED(m_startSpace)
#endif
}

void PxTrialRunner::tryLayout(const PxLayoutTrialRequest &request)
{
    QTextDocument document;
    request.applyTo(&document);
    // The time is the layout's: Qt's reading of the text was measured before it was given.
    armTimer(request.cpuMilliseconds);
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    layout->documentSize();
    // Drawn whole (no clip) on a small picture: every line is shaped and drawn, while the
    // picture's own memory stays that of a few pixels.
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QAbstractTextDocumentLayout::PaintContext context;
    layout->draw(&painter, context);
}

int PxTrialRunner::run()
{
    QByteArray frame;
    while (readFrame(&frame)) {
        PxLayoutTrialRequest request;
        if (!PxLayoutTrialRequest::decode(frame, &request))
            return 1;
        frame = QByteArray(); // the request's memory is not the trial's
        limit(request);
        tryLayout(request);
        armTimer(0);
        const qint64 memory = qint64(request.memoryMiB) * 1024 * 1024;
        request = PxLayoutTrialRequest();
        // A helper that kept much of what a trial took serves no other: the next starts afresh.
        const bool ending = addressSpace() > m_startSpace + memory / 2;
        const char answer = ending ? PxLayoutTrialHelper::AnswerPassedEnding : PxLayoutTrialHelper::AnswerPassed;
        if (!writeAll(m_answers, &answer, 1) || ending)
            return 0;
    }
    return 0;
}

/*
 * Runs the classroom server as a console program. The command line is read into one Options value,
 * which main() then applies in steps: log filter and session time-out, project folder, descriptor
 * limit, the server's own settings, and last the start of listening. After that the event loop
 * does the work until a stop signal quits it, and the server is stopped. The exit code is 2 for
 * bad options and 1 when the folder or the listening socket cannot be had.
 */
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTextStream>

#include "pxclientsession.h"
#include "pxepolleventdispatcher.h"
#include "pxservernetwrork.h"
#include "pxsignalwatcher.h"

#include <sys/resource.h>

namespace {

constexpr quint16 DEFAULT_PORT = 8080;

struct Options
{
    quint16 port = DEFAULT_PORT;
    QHostAddress address = QHostAddress(QHostAddress::AnyIPv4);
    bool denyWrite = false;
    bool quiet = false;
    // 0 stands for not given: main() then leaves the time-out of PxClientSession as it is.
    int sessionTimeoutMs = 0;
    qint64 replyBufferLimit = PxServerNetwrork::DEFAULT_REPLY_BUFFER_LIMIT;
    int loginDelayMs = PxLoginThrottle::DEFAULT_FIRST_DELAY_MS;
};

// A positive whole number given with an option; false when malformed.
bool positiveValue(const QCommandLineParser &parser, const QCommandLineOption &option, qint64 &value, QString &error)
{
    // An option that was not given leaves value alone, so the caller's default stays in force.
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const qint64 given = parser.value(option).toLongLong(&ok);
    // Zero is refused along with negatives and text: both --login-delay 0 and --login-delay 2s end
    // here.
    if (!ok || given <= 0) {
        error = QStringLiteral("invalid value \"%1\" for --%2").arg(parser.value(option), option.names().first());
        return false;
    }
    value = given;
    return true;
}

// Every connection holds a descriptor: take all the system allows.
void raiseDescriptorLimit()
{
    // Lifts the soft limit to the hard one, which a process may do without privileges: soft 1024
    // and hard 4096 give 4096. When either call fails the server goes on with the limit it has.
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

bool parseOptions(const QCoreApplication &app, Options &options, QString &error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Classroom server: keeps lesson projects in the \"Projects/\" folder of the working directory."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("port"),
                                 QStringLiteral("TCP port to listen on (default %1; 0 picks a free one).").arg(DEFAULT_PORT));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port to listen on."), QStringLiteral("port"));
    const QCommandLineOption hostOption(QStringLiteral("listen"),
                                       QStringLiteral("IPv4 address to listen on (default every interface)."),
                                       QStringLiteral("address"));
    const QCommandLineOption denyOption(QStringLiteral("deny-write"), QStringLiteral("Refuse saving and deleting projects."));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Log warnings and errors only."));
    const QCommandLineOption timeoutOption(QStringLiteral("session-timeout"),
                                           QStringLiteral("Milliseconds before an unfinished handshake or message is dropped."),
                                           QStringLiteral("ms"));
    const QCommandLineOption replyLimitOption(QStringLiteral("reply-buffer-limit"),
                                              QStringLiteral("Unsent reply bytes of one connection beyond which its next request waits."),
                                              QStringLiteral("bytes"));
    const QCommandLineOption loginDelayOption(QStringLiteral("login-delay"),
                                              QStringLiteral("Milliseconds the first login waits after a few refused ones from its address; doubles with each further refusal."),
                                              QStringLiteral("ms"));
    parser.addOptions({ portOption, hostOption, denyOption, quietOption, timeoutOption, replyLimitOption, loginDelayOption });
    // Ends the program itself on --help or an unknown option, so the lines below run only for a
    // command line that could be parsed. The options must be added before this call.
    parser.process(app);

    // The --port option wins over the positional argument; with neither, the text stays empty and
    // DEFAULT_PORT remains.
    QString portText = parser.value(portOption);
    if (portText.isEmpty() && !parser.positionalArguments().isEmpty())
        portText = parser.positionalArguments().first();
    if (!portText.isEmpty()) {
        bool ok = false;
        // Parsed as a wider type so that 70000 is caught here; a cast to quint16 would turn it
        // into 4464.
        const uint port = portText.toUInt(&ok);
        if (!ok || port > 65535) {
            error = QStringLiteral("invalid port \"%1\"").arg(portText);
            return false;
        }
        options.port = quint16(port);
    }
    if (parser.isSet(hostOption) && !options.address.setAddress(parser.value(hostOption))) {
        error = QStringLiteral("invalid listen address \"%1\"").arg(parser.value(hostOption));
        return false;
    }
    if (parser.isSet(timeoutOption)) {
        bool ok = false;
        options.sessionTimeoutMs = parser.value(timeoutOption).toInt(&ok);
        if (!ok || options.sessionTimeoutMs <= 0) {
            error = QStringLiteral("invalid session time-out \"%1\"").arg(parser.value(timeoutOption));
            return false;
        }
    }
    // positiveValue() needs a 64-bit target. The delay is cut to MAX_DELAY_MS before it is
    // narrowed to int, so a longer one is shortened and not refused.
    qint64 loginDelay = options.loginDelayMs;
    if (!positiveValue(parser, replyLimitOption, options.replyBufferLimit, error)
        || !positiveValue(parser, loginDelayOption, loginDelay, error))
        return false;
    options.loginDelayMs = int(qMin<qint64>(loginDelay, PxLoginThrottle::MAX_DELAY_MS));
    options.denyWrite = parser.isSet(denyOption);
    options.quiet = parser.isSet(quietOption);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The dispatcher has to be set before the application object exists, since the
    // QCoreApplication constructor makes a default one when it finds none. Once set it belongs to
    // Qt; an invalid one was never handed over and is deleted here.
    auto *dispatcher = new PxEpollEventDispatcher;
    if (dispatcher->isValid())
        QCoreApplication::setEventDispatcher(dispatcher);
    else
        delete dispatcher;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PlurexProServer"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    Options options;
    QString error;
    if (!parseOptions(app, options, error)) {
        err << "PlurexProServer: " << error << Qt::endl;
        return 2;
    }
    if (options.quiet)
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    if (options.sessionTimeoutMs > 0)
        PxClientSession::setInactivityTimeout(options.sessionTimeoutMs);

    if (!QDir().mkpath(QStringLiteral("Projects"))) {
        err << "PlurexProServer: cannot create the folder " << QDir::current().absoluteFilePath(QStringLiteral("Projects")) << Qt::endl;
        return 1;
    }

    raiseDescriptorLimit();
    // Declared after app, so it is destroyed before it. The settings are made before
    // StartServer(), so that they hold from the first connection on.
    PxServerNetwrork server;
    server.setWriteDenied(options.denyWrite);
    server.setReplyBufferLimit(options.replyBufferLimit);
    server.setLoginDelay(options.loginDelayMs);
    server.StartServer(options.port, options.address);
    if (!server.isStarted()) {
        err << "PlurexProServer: cannot listen on " << options.address.toString() << ":" << options.port
            << ": " << server.errorString() << Qt::endl;
        return 1;
    }
    // Taken from the server and not from the options, because port 0 there names no real port.
    out << "PlurexProServer listening on " << server.serverAddress().toString() << ":" << server.serverPort()
        << ", projects in " << QDir::current().absoluteFilePath(QStringLiteral("Projects")) << Qt::endl;

    PxSignalWatcher watcher;
    // quit() makes exec() return 0, so a stop by signal counts as a normal end whichever signal it
    // was.
    QObject::connect(&watcher, &PxSignalWatcher::stopRequested, &app, [&app](int) { app.quit(); });
    const int code = app.exec();
    server.StopServer();
    out << "PlurexProServer stopped" << Qt::endl;
    return code;
}

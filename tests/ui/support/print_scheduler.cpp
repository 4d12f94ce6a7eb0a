/*
 * Writes a cupsd configuration into a temporary folder, points this process's CUPS clients at the
 * socket there, runs cupsd as a child and polls the socket until it accepts a connection. Queue
 * commands then run as separate programs given the same socket, while job states are read through
 * the CUPS library. Start must therefore succeed before queues are added or jobs waited for. A
 * failure leaves its text in error_, which a later success does not clear.
 */
#include "print_scheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cups/cups.h>
#include <cstring>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillary::test {

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kPdfDriver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

bool WriteText(const QString& path, const QString& text) {
    QFile f(path);
    // The count is compared in UTF-8 bytes, not QString characters, since the two differ once a
    // path holds non-ASCII letters.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) == text.toUtf8().size();
}

// Whether something listens on the local socket at path.
bool Answers(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room for a terminating zero, which the zeroed address supplies: where
    // sun_path has 108 bytes, as on Linux, the longest name accepted is 107.
    if (static_cast<std::size_t>(name.size()) >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // An accepted connection is answer enough; nothing is sent before it is closed.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

// This process's group, written as SystemGroup; a group id without an entry falls back to root.
QString GroupName() {
    const group* g = getgrgid(getgid());
    return g ? QString::fromLocal8Bit(g->gr_name) : QStringLiteral("root");
}

}  // namespace

PrintScheduler::PrintScheduler() {
    // The filters run as the scheduler's user (lp when it runs as root): the folder is
    // open for reading; the scheduler sets the spool's own permissions.
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
}

// Ends cupsd in an orderly way first; QProcess's own destructor would kill it outright.
PrintScheduler::~PrintScheduler() { Stop(); }

QString PrintScheduler::Missing() {
    // Only the first absent path is reported, in this order.
    for (const QString& path : {kCupsd, kPdfDriver, QStringLiteral("/usr/sbin/lpadmin")}) {
        if (!QFileInfo::exists(path)) return path + QStringLiteral(" is not installed");
    }
    return {};
}

QString PrintScheduler::Socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }

bool PrintScheduler::Start() {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir d(dir_.path());
    for (const char* sub : {"spool", "spool/tmp", "state", "cache", "log", "ppd"}) d.mkpath(QString::fromLatin1(sub));
    // FileDevice Yes is what lets AddPdfQueue use a file: device. Both values go into one arg
    // call, so a "%2" within the folder's path is not itself replaced.
    const QString files = QStringLiteral(
                              "ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nStateDir %1/state\n"
                              "CacheDir %1/cache\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\n"
                              "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                              "FileDevice Yes\nSystemGroup %2\nSandboxing Relaxed\n")
                              .arg(dir_.path(), GroupName());
    // PreserveJobFiles keeps the documents that SpoolFile points to after printing, and
    // PreserveJobHistory keeps finished jobs in the list WaitForCompleted searches. MaxJobs 0 sets
    // no limit, so older jobs are not dropped to make room.
    const QString conf = QStringLiteral(
                             "LogLevel warn\nListen %1\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "PreserveJobFiles Yes\nPreserveJobHistory Yes\nMaxJobs 0\nJobRetryLimit 0\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                             .arg(Socket());
    if (!WriteText(d.filePath(QStringLiteral("cups-files.conf")), files) ||
        !WriteText(d.filePath(QStringLiteral("cupsd.conf")), conf) ||
        !WriteText(d.filePath(QStringLiteral("client.conf")), QStringLiteral("ServerName %1\n").arg(Socket()))) {
        error_ = QStringLiteral("could not write the configuration");
        return false;
    }
    // This process's clients (the program's printing and Qt's printer list) ask this scheduler.
    qputenv("CUPS_SERVER", Socket().toLocal8Bit());
    qputenv("CUPS_SERVERROOT", dir_.path().toLocal8Bit());
    // The library keeps the server name per thread once it has one, so this sets it for the
    // calling thread even if another was looked up earlier.
    cupsSetServer(Socket().toLocal8Bit().constData());

    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so cupsd_ is the scheduler itself and Stop signals
    // the right process.
    cupsd_.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("cupsd.conf")),
                          QStringLiteral("-s"), d.filePath(QStringLiteral("cups-files.conf"))});
    if (!cupsd_.waitForStarted(10000)) {
        error_ = QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
        return false;
    }
    // A started process does not yet have its socket open, so the socket is tried every 20 ms for
    // up to 20 seconds.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (cupsd_.state() != QProcess::Running) break;
        if (Answers(Socket())) return true;
        QThread::msleep(20);
    }
    QFile log(d.filePath(QStringLiteral("log/error_log")));
    log.open(QIODevice::ReadOnly);
    error_ = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(cupsd_.readAll() + log.readAll());
    Stop();
    return false;
}

// Does nothing when cupsd is not running, so the destructor may follow an explicit Stop or a
// failed Start. Otherwise cupsd gets 10 seconds to end by itself before it is killed.
void PrintScheduler::Stop() {
    if (cupsd_.state() == QProcess::NotRunning) return;
    cupsd_.terminate();  // SIGTERM to its process id
    if (!cupsd_.waitForFinished(10000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
}

bool PrintScheduler::Running() const { return cupsd_.state() == QProcess::Running; }

// Runs a CUPS command against this scheduler by putting -h and the socket before the arguments:
// Pause("q") becomes cupsdisable -h <socket> q. Success needs a normal exit with code 0 within 30
// seconds; otherwise the program's merged output becomes the error text.
bool PrintScheduler::Admin(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, QStringList{QStringLiteral("-h"), Socket()} + arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool PrintScheduler::AddPdfQueue(const QString& name) {
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, while before
    // -p lpadmin reads it as a demand for encryption.
    return Admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                             QStringLiteral("file:///dev/null"), QStringLiteral("-P"), kPdfDriver});
}

bool PrintScheduler::Reject(const QString& name) { return Admin(QStringLiteral("cupsreject"), {name}); }
bool PrintScheduler::Pause(const QString& name) { return Admin(QStringLiteral("cupsdisable"), {name}); }
bool PrintScheduler::Resume(const QString& name) { return Admin(QStringLiteral("cupsenable"), {name}); }
bool PrintScheduler::Delete(const QString& name) {
    return Admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

bool PrintScheduler::WaitForCompleted(int id, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        // A job that is not in the list counts as pending, so an unknown id, or a failed query, is
        // asked again every 50 ms until the time runs out.
        ipp_jstate_t state = IPP_JSTATE_PENDING;
        for (int i = 0; i < count; ++i) {
            if (jobs[i].id == id) state = jobs[i].state;
        }
        cupsFreeJobs(count, jobs);
        if (state == IPP_JSTATE_COMPLETED) return true;
        if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
            error_ = QStringLiteral("job %1 ended in state %2").arg(id).arg(int(state));
            return false;
        }
        QThread::msleep(50);
    }
    error_ = QStringLiteral("job %1 did not complete in time").arg(id);
    return false;
}

QString PrintScheduler::SpoolFile(int id) const {
    // The id is padded with zeros to five digits: job 7 gives spool/d00007-001. Longer ids are
    // written in full.
    return dir_.filePath(QStringLiteral("spool/d%1-001").arg(id, 5, 10, QLatin1Char('0')));
}

}  // namespace quillary::test

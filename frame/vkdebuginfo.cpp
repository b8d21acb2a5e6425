// untranslated file: the debug log is read by the maintainers (only the
// question of the error box is translated).
#include "vkdebuginfo.h"

#include "errors.h"
#include "vkstacktrace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <QThreadPool>
#include <QWidget>
#include <boost/core/demangle.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
// Keeps a debug log for each run and reports unhandled errors. Startup fills the shared
// configuration from the environment, picks a log folder in the temporary folder (one per user
// when that folder is shared and sticky), installs the terminate handler and writes a "Program
// Start." entry. Each entry is appended in one unbuffered write between DEBUG_START and DEBUG_END
// lines. Error reports go to the log and then to a box that asks whether to go on or end. After
// each entry of start or end, a background task copies the log to a remote folder through a
// temporary file, and a later copy or shutdown can stop it through a shared flag. Hooks set
// through the public setters replace the box, the network query, the sleep and the lock query.
#define VK_HAVE_CXXABI 1
#endif

#ifdef Q_OS_WIN
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Opening the log is tried up to six times, but only while another program is found to hold it.
constexpr int OpenAttempts = 6;
// The cancel flag holds CopyGo while a copy may proceed. Any other value makes CopyFileWithCancel
// give up before its next chunk.
constexpr int CopyGo = 1;
constexpr int CopyStop = 0;
// This is the time a running copy is given to notice the stop before a new copy begins.
constexpr int CopyCancelWaitMs = 500;
// Shutdown waits up to 10 seconds for the last copy.
constexpr int ShutdownCopyWaitMs = 10000;

// Picked by WriteDebugEntry's label index: delMsgError selects the second label, and any other
// index selects delMsg's.
const char* const EntryLabels[] = {"DEBUG_MSG", "DEBUG_MSG_ERROR"};

// Process-wide settings and hooks, reached only through state(). An empty hook means the built-in
// behaviour is used.
struct State {
    TDebugInfoCofig config;
    ErrorBoxHook errorBox;
    NetworkDriveQuery networkDrive;
    DebugSleep sleep;
    LogLockedQuery logLocked;
    // Remote copies go here when the network drive query accepts it; SetRemoteDebugFolder replaces
    // it.
    QString remoteFolder = QStringLiteral("R:\\HOLM\\VKDebugInfo");
    // Set once the run has said on standard error that the log cannot be
    // written, so that it says so only once.
    bool failureSaid = false;
};

// Built on first use, so it exists before any other static needs it.
State& state() {
    static State s;
    return s;
}

TDebugInfoCofig& config() {
    return state().config;
}

// Background copies still running, so that the program's end can wait for
// its last copy.
struct CopyTasks {
    // Guards running. done is signalled each time a background copy finishes, which wakes
    // WaitForLogCopy.
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
};

CopyTasks& copyTasks() {
    static CopyTasks tasks;
    return tasks;
}

// Shared by CopyLogToRemote, the background copy task and LogCopyCancelFlag.
std::atomic<int> cancelFlag{CopyStop};

// A sleep hook lets the retry and cancel waits pass without real delay.
void debugSleep(int milliseconds) {
    if (const auto& hook = state().sleep) {
        hook(milliseconds);
    } else {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
}

bool isNetworkDriveOk(const NetworkDriveQuery& query, const QString& path) {
    // Without a query no remote folder ever counts as reachable, so remote copying stays off until
    // one is set.
    return query && query(path);
}

// Whether the log could not be opened because another program holds it, a
// failure that passes and is worth another attempt. Called right after the
// failed open. Every other failure (no permission, a read-only or full disk,
// a folder in the way) stays, and waiting for it would only slow the program.
bool logHeldByAnotherProgram(const QString& file) {
    if (const auto& query = state().logLocked) {
        return query(file);
    }
#ifdef Q_OS_WIN
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
#else
    // No program can hold a file exclusively here.
    return false;
#endif
}

// Says once per run, on standard error in the log's stead, that the log
// cannot be written, and why; the program goes on without it.
void sayLogCannotBeWritten(const QString& what, const QString& path, const QString& reason) {
    State& s = state();
    if (s.failureSaid) {
        return;
    }
    s.failureSaid = true;
    QString program = QFileInfo(s.config.ExeName).completeBaseName();
    if (program.isEmpty()) {
        program = QStringLiteral("WinVELMAR");
    }
    const QString line = program + QStringLiteral(": ") + what + QLatin1Char(' ') +
                         QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason +
                         QStringLiteral(" (the program goes on without its debug log)\n");
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// --- The configuration -------------------------------------------------------

QString environment(const char* name) {
    return qEnvironmentVariable(name);
}

// An unset or non-numeric value gives level 1. Surrounding spaces are ignored, so " 0 " gives 0,
// which turns the log off at startup.
qint32 debugInfoLevel() {
    bool ok = false;
    const qint32 level = environment("VKDEBUGINFOLEVEL").trimmed().toInt(&ok, 10);
    return ok ? level : 1;
}

QString temporaryFolder() {
    // TEMP is tried before TMPDIR, and backslashes become slashes. With neither set, Qt's
    // temporary path is used.
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const QString folder = environment(name);
        if (!folder.isEmpty()) {
            return QDir::fromNativeSeparators(folder);
        }
    }
    return QDir::tempPath();
}

// On Unix the effective user's password entry comes first. USER and then LOGNAME are used only if
// that lookup fails, and an empty string if all fail.
QString loginName() {
#if defined(Q_OS_UNIX)
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr) {
        return QString::fromLocal8Bit(found->pw_name);
    }
#endif
    for (const char* name : {"USER", "LOGNAME"}) {
        const QString user = environment(name);
        if (!user.isEmpty()) {
            return user;
        }
    }
    return {};
}

QString executablePath() {
#if defined(Q_OS_WIN)
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    // A length equal to the buffer size means the path was cut short, so the code falls through to
    // Qt's answer.
    if (length > 0 && length < std::size(buffer)) {
        return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(length)));
    }
#elif defined(Q_OS_LINUX)
    const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!target.isEmpty()) {
        return target;
    }
#endif
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationFilePath();
    }
    return {};
}

// Empty arguments and those holding a space, tab or quote are wrapped in quotes with inner quotes
// escaped. For example, a b"c becomes "a b\"c".
QString quotedArgument(const QString& argument) {
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) &&
        !argument.contains(QLatin1Char('\t')) && !argument.contains(QLatin1Char('"'))) {
        return argument;
    }
    QString quoted = argument;
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString commandLine() {
#if defined(Q_OS_WIN)
    return QString::fromWCharArray(GetCommandLineW());
#else
    QStringList arguments;
#if defined(Q_OS_LINUX)
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray data = file.readAll();
        // cmdline ends each argument with a NUL. Chopping the last NUL keeps split from yielding
        // an empty final argument.
        if (data.endsWith('\0')) {
            data.chop(1);
        }
        for (const QByteArray& argument : data.split('\0')) {
            arguments << QString::fromLocal8Bit(argument);
        }
    }
#endif
    if (arguments.isEmpty() && QCoreApplication::instance() != nullptr) {
        arguments = QCoreApplication::arguments();
    }
    QStringList quoted;
    for (const QString& argument : arguments) {
        quoted << quotedArgument(argument);
    }
    return quoted.join(QLatin1Char(' '));
#endif
}

// A computer name comes from the environment and becomes part of a file
// name; it must not lead the log into another folder.
QString fileNamePart(QString text) {
    // Every slash, backslash and colon becomes an underscore, so "host/x:y" becomes "host_x_y" and
    // stays one name in the log folder.
    for (QChar& c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
            c = QLatin1Char('_');
        }
    }
    return text;
}

// The log folder in the temporary folder: "VKDebugInfo". A temporary folder
// that every user of the computer shares (one anybody may write, with the
// sticky bit, as /tmp) gets a folder for each user, "VKDebugInfo-<login
// name>": a folder that one user made there could not take another's log.
QString debugFolderIn(const QString& temp) {
    QString name = QStringLiteral("VKDebugInfo");
#ifdef Q_OS_UNIX
    struct stat folder {};
    // A folder writable by everyone with the sticky bit set, as /tmp, gets the per-user suffix.
    // Any other temporary folder keeps the plain name.
    if (::stat(QFile::encodeName(temp).constData(), &folder) == 0 && (folder.st_mode & S_IWOTH) &&
        (folder.st_mode & S_ISVTX)) {
        QString user = fileNamePart(loginName());
        if (user.isEmpty()) {
            // When no login name is found, the numeric user id keeps the suffix unique.
            user = QString::number(::geteuid());
        }
        name += QLatin1Char('-') + user;
    }
#endif
    return QDir::cleanPath(QDir(temp).absoluteFilePath(name));
}

// Whether the log folder is the user's own: a folder of one user in a shared
// temporary folder must be a folder (not a link to elsewhere) that the user
// owns, readable by nobody else; why says what is wrong.
bool ownLogFolder(const QString& folder, QString& why) {
#ifdef Q_OS_UNIX
    // The plain name is used only outside shared folders, so it needs no ownership check.
    if (QFileInfo(folder).fileName() == QLatin1String("VKDebugInfo")) {
        return true;
    }
    struct stat own {};
    // lstat does not follow links, so a link fails the directory test even when it points to a
    // folder.
    if (::lstat(QFile::encodeName(folder).constData(), &own) != 0 || !S_ISDIR(own.st_mode) ||
        own.st_uid != ::geteuid()) {
        why = QStringLiteral("not a folder of this user's");
        return false;
    }
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
#else
    Q_UNUSED(folder);
    Q_UNUSED(why);
#endif
    return true;
}

void fillConfig(TDebugInfoCofig& c) {
    // Everything is reset first, so a second startup leaves nothing from the first. RemoteDir
    // stays empty until startup decides on it.
    c = TDebugInfoCofig{};
    c.ProgStartedAt = QDateTime::currentDateTime();
    c.EnableExceptionMessage = true;
    c.DebugInfoLevel = debugInfoLevel();
    c.FullExeName = executablePath();
    c.ExeName = QFileInfo(c.FullExeName).fileName();
    c.CommandLine = commandLine();
    c.ComputerName = environment("COMPUTERNAME");
    if (c.ComputerName.isEmpty()) {
        c.ComputerName = QSysInfo::machineHostName();
    }
    c.UserName = environment("USERNAME");
    if (c.UserName.isEmpty()) {
        c.UserName = loginName();
    }
    c.DebugDir = debugFolderIn(temporaryFolder());
    // The log name is DEBUG_<exe base name>_<computer>_<yyyyMMdd>.log. Runs of the same program on
    // the same computer and day share one file.
    c.DebugFile = c.DebugDir + QStringLiteral("/DEBUG_") + QFileInfo(c.ExeName).completeBaseName() +
                  QLatin1Char('_') + fileNamePart(c.ComputerName) + QLatin1Char('_') +
                  c.ProgStartedAt.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
    c.RemoteDir.clear();
}

// --- The environment block ---------------------------------------------------

QString executableVersion() {
#ifdef WINVELMAR_VERSION
    const QStringList parts = QStringLiteral(WINVELMAR_VERSION).split(QLatin1Char('.'));
    int numbers[3] = {0, 0, 0};
    // Only the first three dotted parts count, and missing ones stay 0. For example, "2.5" gives
    // "2.5.0", while any non-numeric part among the three gives an empty version.
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok) {
            return {};
        }
    }
    return QString::asprintf("%d.%d.%d", numbers[0], numbers[1], numbers[2]);
#else
    return {};
#endif
}

QString executableDate(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    const QDateTime written = QFileInfo(path).lastModified();
    // Gives the executable file's modification time, or empty when it cannot be read.
    return written.isValid() ? written.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

// "Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 0, 64-bit Edition)"
QString operatingSystem() {
    QString name = QSysInfo::prettyProductName();
    const QStringList kernel = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    auto number = [&kernel](int i) {
        if (i >= kernel.size()) {
            return 0;
        }
        // "0-18-amd64": the leading digits count.
        const QString& part = kernel[i];
        int end = 0;
        // Only the leading digits count. A part with none gives 0, as does a part that does not
        // exist.
        while (end < part.size() && part[end].isDigit()) {
            ++end;
        }
        return part.left(end).toInt();
    };
    const QString architecture = QSysInfo::currentCpuArchitecture();
    // Any architecture name containing "64", such as x86_64 or arm64, counts as 64-bit.
    const bool is64 = architecture.contains(QLatin1String("64"));
    return name +
           QStringLiteral(" (Version %1.%2, Build %3, %4)")
               .arg(number(0))
               .arg(number(1))
               .arg(number(2))
               .arg(is64 ? QStringLiteral("64-bit Edition") : QStringLiteral("32-bit Edition"));
}

// --- Writing -----------------------------------------------------------------

QString timestamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("[yyyy-MM-dd hh:mm:ss.zzz]"));
}

// The text without trailing line breaks, every line break as "\r\n".
QString crlfLines(QString text) {
    // CRLF and lone CR both become LF first, then trailing LFs go, then every LF becomes CRLF. For
    // example, "a\rb\r\n\n" becomes "a\r\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// --- The handler ---------------------------------------------------------------

QString describeSender(const QObject* sender) {
    // Gives "objectName(ClassName)", or "Unknown" without a sender.
    if (sender == nullptr) {
        return QStringLiteral("Unknown");
    }
    return sender->objectName() + QLatin1Char('(') +
           QString::fromLatin1(sender->metaObject()->className()) + QLatin1Char(')');
}

QString typeName(const std::type_info& type) {
    return QString::fromStdString(boost::core::demangle(type.name()));
}

// Rethrowing sorts the error by type. kv::Exception is tried first, then std::exception with its
// demangled dynamic type, then anything else with only its type where the C++ ABI reports one.
QString describeError(const std::exception_ptr& error) {
    const QString notSpecified = QStringLiteral("Error message not specified");
    if (!error) {
        return notSpecified;
    }
    try {
        std::rethrow_exception(error);
    } catch (const kv::Exception& e) {
        return QLatin1Char('(') + QString::fromUtf8(e.className()) + QLatin1Char(')') +
               QString::fromStdString(e.message());
    } catch (const std::exception& e) {
        return QLatin1Char('(') + typeName(typeid(e)) + QLatin1Char(')') +
               QString::fromUtf8(e.what());
    } catch (...) {
#ifdef VK_HAVE_CXXABI
        if (const std::type_info* type = abi::__cxa_current_exception_type()) {
            return QLatin1Char('(') + typeName(*type) + QLatin1Char(')') + notSpecified;
        }
#endif
        return notSpecified;
    }
}

bool isSilentAbort(const std::exception_ptr& error) {
    // A kv::EAbort is dropped: reportError neither logs it nor shows a box.
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const kv::EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString recordedStackTrace(const std::exception_ptr& error) {
    // Only a kv::Exception carries a recorded trace; every other error gives an empty one.
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const kv::Exception& e) {
        return QString::fromStdString(e.stackTrace());
    } catch (...) {
        return {};
    }
}

bool onGuiThread() {
    // False without a QApplication (for example, with only a core application) and on every thread
    // but the GUI thread.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

// The active window is preferred, then the first visible main window, then no owner.
QWidget* errorBoxOwner() {
    if (!onGuiThread()) {
        return nullptr;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

bool systemErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    if (!onGuiThread()) {
        // No window can be shown here: the report goes to the standard error
        // stream and the program carries on.
        std::fprintf(stderr, "%s\n", qPrintable(caption + QLatin1String(": ") + text));
        // Returning true means a report from another thread never ends the program.
        return true;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // The result is true for every outcome but Cancel.
    return box.exec() != QMessageBox::Cancel;
}

// The question under the report (the report itself is the log's entry and
// stays English).
class TErrorBoxTexts {
    Q_DECLARE_TR_FUNCTIONS(ErrorBox)
};

// True for OK, false for Cancel.
bool showErrorBox(const QString& report) {
    // The application's display name serves as the caption, falling back to the executable's file
    // name.
    QString caption = QGuiApplication::applicationDisplayName();
    if (caption.isEmpty()) {
        caption = config().ExeName;
    }
    const QString text =
        report + QStringLiteral("\r\n\r\n") +
        TErrorBoxTexts::tr("Select: OK to continue or CANCEL to terminate application") +
        QStringLiteral("\r\n") +
        TErrorBoxTexts::tr("(if terminating application, any unsaved data will be lost)");
    QWidget* owner = errorBoxOwner();
    // A hook receives the same owner, caption and text the real box would.
    if (const auto& hook = state().errorBox) {
        return hook(owner, caption, text);
    }
    return systemErrorBox(owner, caption, text);
}

void writeProgramEnd() {
    // Writes a short environment block, then starts a copy of the log.
    WriteDebugEntry(QStringLiteral("Program End."), DebugEnvironmentBlock(false), QString(),
                    delMsg);
    CopyLogToRemote();
}

[[noreturn]] void endProcess() {
    // _Exit skips destructors and atexit handlers, so whatever must reach the log is written
    // before it.
    std::_Exit(1);
}

// Set while the error box of this thread shows: an error raised meanwhile
// (by a timer, say) is logged but does not open a second box over it.
thread_local bool boxShowing = false;

// ContinueOrEnd lets the user choose. Fatal is used from the terminate handler, where the process
// ends anyway.
enum class ErrorMode { ContinueOrEnd, Fatal };

void reportError(const QObject* sender, const std::exception_ptr& error, ErrorMode mode) {
    if (isSilentAbort(error)) {
        return;
    }
    const QString report = AppExceptionReportText(sender, error);
    QString trace = recordedStackTrace(error);
    // The entry is written before any box shows, so it is logged even if the box never returns.
    if (trace.isEmpty() && mode == ErrorMode::Fatal) {
        // Nothing caught the error, so the stack has not been unwound: the
        // current stack shows where it was raised.
        trace = QString::fromStdString(VkStackTrace::Capture(1));
    }
    WriteDebugEntry(report, DebugEnvironmentBlock(true), trace, delMsgError);
    if (!config().EnableExceptionMessage || boxShowing) {
        return;
    }
    boxShowing = true;
    bool carryOn = true;
    // A failing box counts as OK, and boxShowing is cleared either way.
    try {
        carryOn = showErrorBox(report);
    } catch (...) {
    }
    boxShowing = false;
    if (!carryOn) {
        writeProgramEnd();
        endProcess();
    }
}

// Installed by std::set_terminate at startup.
void lastChanceHandler() {
    TAppExceptionHandler::LastChance();
}

} // namespace

// --- Public routines ---------------------------------------------------------

TDebugInfoCofig& DebugInfoCofig() {
    return config();
}

QString TemporaryFolder() {
    return temporaryFolder();
}

void VkDebugInfoStartup() {
    TDebugInfoCofig& c = config();
    fillConfig(c);
    // Clearing the flag lets this run report a log failure again.
    state().failureSaid = false;

    std::set_terminate(lastChanceHandler);

    // A level of 0 or below turns logging off. The writes that follow then return at once.
    if (c.DebugInfoLevel <= 0) {
        c.UseDebugInfo = false;
    } else {
        VkStackTrace::Enable(true);
        std::error_code ec;
        // The error code avoids an exception when the folder cannot be made. The isDir check then
        // decides.
        std::filesystem::create_directories(QFile::encodeName(c.DebugDir).toStdString(), ec);
        c.UseDebugInfo = QFileInfo(c.DebugDir).isDir();
        QString notOwn;
        if (!c.UseDebugInfo) {
            sayLogCannotBeWritten(QStringLiteral("cannot create the debug log folder"), c.DebugDir,
                                  QString::fromLocal8Bit(ec ? ec.message() : "not a folder"));
        } else if (!ownLogFolder(c.DebugDir, notOwn)) {
            c.UseDebugInfo = false;
            sayLogCannotBeWritten(QStringLiteral("will not write the debug log in"), c.DebugDir,
                                  notOwn);
        }
        if (c.UseDebugInfo) {
            const QString& remote = state().remoteFolder;
            // If the remote folder is not reachable, RemoteDir equals DebugDir, which
            // CopyLogToRemote treats as nothing to copy.
            c.RemoteDir =
                isNetworkDriveOk(state().networkDrive, remote) && QFileInfo(remote).isDir()
                    ? remote
                    : c.DebugDir;
        }
    }
    WriteDebugEntry(QStringLiteral("Program Start."), DebugEnvironmentBlock(true), QString(),
                    delMsg);
    CopyLogToRemote();
}

void VkDebugInfoShutdown() {
    // Program End is written before the wait so that its copy is the one waited for.
    writeProgramEnd();
    // The last copy of the log should arrive whole, and no temporary copy
    // should be left behind.
    WaitForLogCopy(ShutdownCopyWaitMs);
    VkStackTrace::Enable(false);
}

// For example: Unexpected exception from object "Main(QMainWindow)":(std::runtime_error)text.
QString AppExceptionReportText(const QObject* sender, std::exception_ptr error) {
    return QStringLiteral("Unexpected exception from object \"") + describeSender(sender) +
           QStringLiteral("\":") + describeError(error);
}

void HandleAppException(const QObject* sender, std::exception_ptr error) noexcept {
    try {
        // noexcept plus the catch mean that reporting itself never throws into the caller's event
        // handling.
        reportError(sender, error, ErrorMode::ContinueOrEnd);
    } catch (...) {
        // The handler never reports its own failures.
    }
}

void TAppExceptionHandler::HandleException(const QObject* sender) noexcept {
    HandleAppException(sender, std::current_exception());
}

void TAppExceptionHandler::ShowException(std::exception_ptr error) noexcept {
    HandleAppException(nullptr, std::move(error));
}

void TAppExceptionHandler::LastChance() noexcept {
    // Only the first thread to enter reports. Any later one goes straight to the exit.
    static std::atomic<bool> entered{false};
    if (!entered.exchange(true)) {
        try {
            // Fatal mode captures the current stack when the error carries no trace of its own.
            reportError(nullptr, std::current_exception(), ErrorMode::Fatal);
            writeProgramEnd();
        } catch (...) {
        }
    }
    endProcess();
}

QString DebugEnvironmentBlock(bool full) {
    const TDebugInfoCofig& c = config();
    QStringList lines;
    // Short blocks have these four lines. A full block adds command line, user, computer, both
    // folders, CPU count and system.
    lines << QStringLiteral("EXEVER:") + executableVersion()
          << QStringLiteral("EXDATE:") + executableDate(c.FullExeName)
          << QStringLiteral("STDATE:") +
                 c.ProgStartedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
          << QStringLiteral("PID:") + QString::number(QCoreApplication::applicationPid());
    if (full) {
        lines << QStringLiteral("CMDLINE:") + c.CommandLine << QStringLiteral("USER:") + c.UserName
              << QStringLiteral("COMPUTER:") + c.ComputerName
              << QStringLiteral("DEBUGDIR:") + QDir::toNativeSeparators(c.DebugDir)
              << QStringLiteral("REMOTEDIR:") + QDir::toNativeSeparators(c.RemoteDir)
              << QStringLiteral("CPUCNT:") + QString::number(QThread::idealThreadCount())
              << QStringLiteral("OSVERSION:") + operatingSystem();
    }
    return lines.join(QStringLiteral("\r\n"));
}

void WriteDebugEntry(const QString& message, const QString& envBlock, const QString& stackTrace,
                     int labelIndex) {
    const TDebugInfoCofig& c = config();
    if (!c.UseDebugInfo) {
        return;
    }
    QFile file(c.DebugFile);
    // Opening is retried only while another program holds the file. Any other failure, or the
    // sixth attempt, is reported once on standard error and drops the entry.
    for (int attempt = 1;; ++attempt) {
        // Unbuffered: the entry goes out in one write, so that entries of
        // several runs appending to the same file do not interleave.
        if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            break;
        }
        if (attempt == OpenAttempts || !logHeldByAnotherProgram(c.DebugFile)) {
            sayLogCannotBeWritten(QStringLiteral("cannot write the debug log"), c.DebugFile,
                                  file.errorString());
            return;
        }
        // bounded(5) gives 0 to 4, so the wait is 100 to 500 ms, spreading out runs that compete
        // for the file.
        debugSleep((QRandomGenerator::global()->bounded(5) + 1) * 100);
    }
    const QString crlf = QStringLiteral("\r\n");
    const char* label = EntryLabels[labelIndex == delMsgError ? delMsgError : delMsg];
    QString entry = QStringLiteral("DEBUG_START ") + timestamp() + crlf;
    entry += QLatin1String(label) + crlf;
    entry += crlfLines(message) + crlf;
    const QString env = crlfLines(envBlock);
    if (!env.isEmpty()) {
        entry += QStringLiteral("DEBUG_INFO") + crlf + env + crlf;
    }
    const QString trace = crlfLines(stackTrace);
    if (!trace.isEmpty()) {
        entry += QStringLiteral("DEBUG_TRACE") + crlf + trace + crlf;
    }
    entry += QStringLiteral("DEBUG_END ") + timestamp() + crlf + crlf;
    // The entry is converted to the local 8-bit encoding and written in one call. A short write is
    // reported, not retried.
    const QByteArray bytes = entry.toLocal8Bit();
    if (file.write(bytes) != bytes.size()) {
        sayLogCannotBeWritten(QStringLiteral("cannot write the debug log"), c.DebugFile,
                              file.errorString());
    }
    file.close();
}

void CopyLogToRemote() {
    // A copy still marked as going is told to stop and given time to give up before the new one
    // begins.
    if (cancelFlag.load() == CopyGo) {
        cancelFlag.store(CopyStop);
        debugSleep(CopyCancelWaitMs);
    }
    const TDebugInfoCofig& c = config();
    const NetworkDriveQuery query = state().networkDrive;
    // Nothing is copied while logging is off, without a separate remote folder, without a log
    // file, or when the remote folder is not reachable.
    if (!c.UseDebugInfo || c.RemoteDir.isEmpty() ||
        c.RemoteDir.compare(c.DebugDir, Qt::CaseInsensitive) == 0 ||
        !QFileInfo::exists(c.DebugFile) || !isNetworkDriveOk(query, c.RemoteDir)) {
        return;
    }
    if (!QDir().mkpath(c.RemoteDir) || !QFileInfo(c.RemoteDir).isDir()) {
        return;
    }
    const QString source = c.DebugFile;
    const QString destination = QDir(c.RemoteDir).filePath(QFileInfo(source).fileName());
    const QString remoteDir = c.RemoteDir;
    {
        // The count rises before the task starts, so WaitForLogCopy cannot miss a copy that has
        // not begun yet.
        std::lock_guard lock(copyTasks().mutex);
        ++copyTasks().running;
    }
    // The task captures copies of the paths and the query, so later changes to the configuration
    // do not reach it.
    QThreadPool::globalInstance()->start([source, destination, remoteDir, query] {
        try {
            if (isNetworkDriveOk(query, remoteDir)) {
                QElapsedTimer ticks;
                ticks.start();
                // The log is first copied to a temporary file beside it, then that copy to the
                // destination. The flag is set to go before each step, so a stop between them ends
                // the second step at once.
                const QString temp = LogCopyTempName(source, QCoreApplication::applicationPid(),
                                                     quint64(ticks.msecsSinceReference()));
                QFile::remove(temp);
                cancelFlag.store(CopyGo);
                if (CopyFileWithCancel(source, temp, cancelFlag)) {
                    cancelFlag.store(CopyGo);
                    CopyFileWithCancel(temp, destination, cancelFlag);
                    cancelFlag.store(CopyStop);
                }
                QFile::remove(temp);
            }
        } catch (...) {
        }
        // The count falls even after a failed copy, so waiters are always woken.
        std::lock_guard lock(copyTasks().mutex);
        --copyTasks().running;
        copyTasks().done.notify_all();
    });
}

bool WaitForLogCopy(int timeoutMs) {
    std::unique_lock lock(copyTasks().mutex);
    // Returns true once no copy is running, or false when the timeout passes first.
    return copyTasks().done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [] { return copyTasks().running == 0; });
}

std::atomic<int>& LogCopyCancelFlag() {
    return cancelFlag;
}

// For example, "/tmp/x.log" with pid 1234 and tick count 5678 gives "/tmp/x.log.COPY_1234_5678".
QString LogCopyTempName(const QString& debugFile, qint64 pid, quint64 tickCount) {
    return debugFile + QStringLiteral(".COPY_") + QString::number(pid) + QLatin1Char('_') +
           QString::number(tickCount);
}

bool CopyFileWithCancel(const QString& source, const QString& destination,
                        const std::atomic<int>& flag) {
    QFile in(source);
    // A stopped flag or an unreadable source leaves the destination untouched.
    if (flag.load() != CopyGo || !in.open(QIODevice::ReadOnly)) {
        return false;
    }
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    constexpr qint64 ChunkSize = 64 * 1024;
    bool ok = true;
    // The flag is checked before each 64 KiB chunk. An empty read before the end counts as a
    // failure.
    while (ok && !in.atEnd()) {
        if (flag.load() != CopyGo) {
            ok = false;
            break;
        }
        const QByteArray chunk = in.read(ChunkSize);
        ok = !chunk.isEmpty() || in.atEnd();
        ok = ok && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush();
    out.close();
    // A failed or stopped copy removes the partial destination.
    if (!ok) {
        out.remove();
    }
    return ok;
}

// Each setter replaces the earlier hook, and an empty one restores the built-in behaviour.
void SetErrorBoxHook(ErrorBoxHook hook) {
    state().errorBox = std::move(hook);
}
void SetNetworkDriveQuery(NetworkDriveQuery query) {
    state().networkDrive = std::move(query);
}
void SetRemoteDebugFolder(const QString& folder) {
    state().remoteFolder = folder;
}
void SetDebugSleep(DebugSleep sleep) {
    state().sleep = std::move(sleep);
}
void SetLogLockedQuery(LogLockedQuery query) {
    state().logLocked = std::move(query);
}

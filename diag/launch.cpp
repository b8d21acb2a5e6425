/*
 * Starts an external command with no standard streams, then waits for it in quarter-second polls
 * up to a time limit. A message dialog appears when the command cannot start or runs too long.
 * RunCommand fills a TCmdRec and passes it to RunCmdRec, which calls LaunchCmd and then polls
 * through waitQuarter. LaunchCmd owns the QProcess until a successful start moves it into
 * rec.ProcInf. The wait hook is shared state: once SetLaunchWaitHook sets one, it replaces the
 * real wait for every later poll.
 */
#include "launch.h"

#include "workarea.h"

#include <QCoreApplication>
#include <QProcess>
#include <utility>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// Supplies tr() under the translation context Launch for the dialog texts.
class TLaunchTexts {
    Q_DECLARE_TR_FUNCTIONS(Launch)
};

// Function-local static, created on first use and empty until SetLaunchWaitHook sets one.
LaunchWaitHook& waitHook() {
    static LaunchWaitHook hook;
    return hook;
}

// Waits up to msecs for the process to end; true when it has ended.
bool waitQuarter(QProcess& process, int msecs) {
    // A set hook takes over the whole wait, and its answer alone decides whether the process has
    // ended.
    if (const auto& hook = waitHook()) {
        return hook(process, msecs);
    }
    // Ends early when the process does; a process that has already ended
    // makes waitForFinished return false at once, hence the state check.
    process.waitForFinished(msecs);
    return process.state() == QProcess::NotRunning;
}

// The system's text for the reason a process could not be started.
QString launchErrorText(const QProcess& process) {
    const QString text = process.errorString().trimmed();
    // Checked before the text is used: an unknown error reports as errcod=0 whatever errorString
    // holds.
    if (process.error() == QProcess::UnknownError) {
        return QStringLiteral("errcod=0");
    }
    if (text.isEmpty()) {
        return QStringLiteral("format message error"); // untranslated: a code, as errcod=0
    }
    return text;
}

// Destroys the QProcess and forgets its id; called only once the process has ended.
void releaseProcess(TProcInf& inf) {
    inf.Process.reset();
    inf.ProcessId = 0;
}

} // namespace

TCmdRec::TCmdRec() = default;
TCmdRec::~TCmdRec() = default;
TCmdRec::TCmdRec(TCmdRec&&) noexcept = default;
TCmdRec& TCmdRec::operator=(TCmdRec&&) noexcept = default;

// Trims first. A command already wrapped in double quotes is returned as it is; any other that
// holds a space or one of &()<>@^ gets wrapped. For example, C:\Program Files\a.exe becomes
// "C:\Program Files\a.exe", while a.exe stays bare. A lone quote character counts as unquoted.
QString QuoteCommand(const QString& command) {
    const QString cmd = command.trimmed();
    if (cmd.size() > 1 && cmd.startsWith(QLatin1Char('"')) && cmd.endsWith(QLatin1Char('"'))) {
        return cmd;
    }
    static const QString special = QStringLiteral(" &()<>@^");
    for (const QChar ch : cmd) {
        if (special.contains(ch)) {
            return QLatin1Char('"') + cmd + QLatin1Char('"');
        }
    }
    return cmd;
}

// The parameters follow the command after one space, untouched; with empty parameters the line
// ends in that space.
QString BuildCommandLine(const QString& command, const QString& parameters) {
    return QuoteCommand(command) + QLatin1Char(' ') + parameters;
}

bool LaunchCmd(TCmdRec& rec) {
    const QString commandLine = BuildCommandLine(rec.Command, rec.Parameters);
    // Owned here until the start succeeds; on failure it is destroyed on return.
    auto process = std::make_unique<QProcess>();
    // Nothing of ours is handed down: the new process reads and writes nowhere.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setWorkingDirectory(rec.WorkDir);

#ifdef Q_OS_WIN
    // QProcess wants the bare program path, so the quotes QuoteCommand may have added are peeled
    // off again, while the parameters reach the command line verbatim.
    QString program = QuoteCommand(rec.Command);
    if (program.size() > 1 && program.startsWith(QLatin1Char('"'))) {
        program = program.mid(1, program.size() - 2);
    }
    process->setProgram(program);
    process->setNativeArguments(rec.Parameters);
    const std::wstring title = rec.WinTitle.toStdWString();
    const WORD show = static_cast<WORD>(rec.ShowCmd);
    // Runs while the process is created: forces the window show code, sets the console title when
    // one is given, and stops handles from being inherited.
    process->setCreateProcessArgumentsModifier(
        [title, show](QProcess::CreateProcessArguments* args) {
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = show;
            if (!title.empty()) {
                args->startupInfo->lpTitle = const_cast<wchar_t*>(title.c_str());
            }
            args->inheritHandles = false;
        });
#else
    // The window show code and the console title have no counterpart here.
    QStringList parts = QProcess::splitCommand(commandLine);
    if (!parts.isEmpty()) {
        process->setProgram(parts.takeFirst());
        process->setArguments(parts);
    }
#endif

    bool started = false;
    if (!process->program().isEmpty()) {
        // NotOpen opens no channel to the child; waitForStarted(-1) waits with no time limit for
        // the start to succeed or fail.
        process->start(QIODevice::NotOpen);
        started = process->waitForStarted(-1);
    }
    if (!started) {
        const QString reason = process->program().isEmpty() ? TLaunchTexts::tr("No program to run")
                                                            : launchErrorText(*process);
        const QStringList lines{TLaunchTexts::tr("LaunchCmd error:"), reason,
                                TLaunchTexts::tr("Sent: %1").arg(commandLine),
                                TLaunchTexts::tr("WorkDir: %1").arg(rec.WorkDir)};
        ShowMessageDialog(lines.join(QStringLiteral("\r\n")), mkError, mbOK, 0);
        return false;
    }
    // Ownership of the QProcess passes to rec, where RunCmdRec finds it.
    rec.ProcInf.ProcessId = process->processId();
    rec.ProcInf.TerminationCode = 0;
    rec.ProcInf.Process = std::move(process);
    return true;
}

bool RunCmdRec(TCmdRec& rec) {
    // Each poll waits 250 ms, so the limit counts polls. CmdMaxSec 10 gives 40 polls, and the kill
    // comes in the 41st round, after about 10 seconds. A limit of zero or less never kills.
    const qint64 limit = static_cast<qint64>(rec.CmdMaxSec) * 4; // quarter seconds
    qint64 counter = 0;
    if (!LaunchCmd(rec)) {
        return false;
    }
    QProcess& process = *rec.ProcInf.Process;
    for (;;) {
        ++counter;
        if (limit > 0 && counter > limit) {
            // TimedOut lets a caller tell an overstayed run from a failed start, since both return
            // false; errcode is left as it was.
            rec.TimedOut = true;
            process.kill();
            rec.ProcInf.TerminationCode = TimeLimitExitCode;
            const QStringList lines{TLaunchTexts::tr("Time limit exceeded for:"),
                                    TLaunchTexts::tr("Command: %1").arg(rec.Command),
                                    TLaunchTexts::tr("Parameters: %1").arg(rec.Parameters),
                                    TLaunchTexts::tr("WorkDir: %1").arg(rec.WorkDir),
                                    TLaunchTexts::tr("Limit: %1 seconds").arg(rec.CmdMaxSec)};
            ShowMessageDialog(lines.join(QStringLiteral("\r\n")), mkError, mbOK, 0);
            // Reap the ended process so that it leaves nothing behind.
            process.waitForFinished(1000);
            rec.ProcInf.Process.reset();
            return false;
        }
        if (waitQuarter(process, 250)) {
            // Only a run that ends by itself stores an exit code.
            rec.errcode = static_cast<quint32>(process.exitCode());
            releaseProcess(rec.ProcInf);
            return true;
        }
    }
}

bool RunCommand(const QString& Command, const QString& Parameters, const QString& WorkDir,
                int ShowCmd, int CmdMaxSec, int& ExitCode) {
    // WinTitle is the command itself; ExitCode receives rec.errcode even when the run fails.
    TCmdRec rec;
    rec.Command = Command;
    rec.Parameters = Parameters;
    rec.WinTitle = Command;
    rec.WorkDir = WorkDir;
    rec.CmdMaxSec = CmdMaxSec;
    rec.ShowCmd = ShowCmd;
    const bool ok = RunCmdRec(rec);
    ExitCode = static_cast<int>(rec.errcode);
    return ok;
}

// An empty hook brings back the real waitForFinished.
void SetLaunchWaitHook(LaunchWaitHook hook) {
    waitHook() = std::move(hook);
}

// The central exception handler and the debug log, without a window: the
// error box is injected, the waits between attempts are recorded instead of
// slept, and the network drive is whatever the test says.
#include "errors.h"
#include "framefixture.h"
#include "vkdebuginfo.h"
#include "vkstacktrace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Q_OBJECT gives the form a meta-object (generated through the moc include at the end), so the
// report text can name its class as "TSDIAppForm" after the object name, as in
// "SDIAppForm(TSDIAppForm)".
class TSDIAppForm : public QObject {
    Q_OBJECT
};

// Not a tail call, so that the routine keeps its own frame.
[[gnu::noinline]] double RaiseZeroDivide(double x) {
    // volatile keeps the division from being dropped, so kv::CheckedDiv really runs and raises
    // EZeroDivide here; the stack trace in ErrorIsLoggedWithItsStackAndShownInTheBox expects
    // CheckedDiv as frame #0 and this routine as frame #1.
    volatile double quotient = kv::CheckedDiv(x, 0.0);
    return quotient;
}

[[gnu::noinline]] void RaiseLengthError() {
    // Thrown on a worker thread with nothing to catch it, so the program reaches std::terminate;
    // the logged trace must still show this routine.
    throw std::length_error("no room left");
}

// Throws a copy of error and catches it at once, giving an exception_ptr to a real in-flight
// exception; the throw point is this helper, so it serves cases where only the report text
// matters, not the trace.
template <typename E> std::exception_ptr Raised(E error) {
    try {
        throw error;
    } catch (...) {
        return std::current_exception();
    }
}

// The only way out with an exception is through RaiseZeroDivide; the empty exception_ptr after the
// try is returned only if no exception was thrown.
std::exception_ptr RaisedZeroDivide() {
    try {
        RaiseZeroDivide(1.0);
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// The user's login name, as the log folder of a shared temporary folder
// names it.
QString LoginName() {
    // Looks up the effective user; without a passwd entry the name is empty and the expected
    // folder becomes just "VKDebugInfo-".
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// One call of the error box hook, as SetUp records it.
struct Box {
    QWidget* owner;
    QString caption;
    QString text;
};

// What a zero division reported with no sender reads like: "Unknown" stands for the missing
// object.
const QString ZeroDivideReport = QStringLiteral(
    "Unexpected exception from object \"Unknown\":(EZeroDivide)Floating point division by zero");

// Each test runs with TEMP set to a fresh temporary folder, a fixed computer name, no level set,
// no network drive, and hooks in place of the error box and of the waits; TearDown undoes all of
// it.
class DebugInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FTemp.isValid());
        // The handler under test may install its own terminate handler at start-up; TearDown puts
        // the saved one back so that it does not outlive the test.
        FSavedTerminate = std::get_terminate();
        // The log folder then lies inside FTemp, which debugDir() assumes.
        env("TEMP", FTemp.path().toLocal8Bit());
        // Fixes the computer name part of the log file name, e.g.
        // DEBUG_frame_tests_TESTPC_<day>.log.
        env("COMPUTERNAME", "TESTPC");
        // With the level unset, logging is on at level 1, as the "Unset" LevelCase shows.
        env("VKDEBUGINFOLEVEL", std::nullopt);
        // true from the hook is the user's OK (go on), false is CANCEL, which ends the program;
        // the death test sets FBoxAnswer to false.
        SetErrorBoxHook([this](QWidget* owner, const QString& caption, const QString& text) {
            FBoxes.push_back({owner, caption, text});
            return FBoxAnswer;
        });
        // FOnSleep runs after the wait is recorded, so inside it FSleeps.size() is the number of
        // the current wait (1 for the first).
        SetDebugSleep([this](int ms) {
            FSleeps.push_back(ms);
            if (FOnSleep) {
                FOnSleep();
            }
        });
        // An empty query means no network drive, so RemoteDir stays equal to DebugDir.
        SetNetworkDriveQuery({});
    }

    void TearDown() override {
        // Lets a copy started by the test finish, for up to 5000 ms, before FTemp and its files
        // are removed.
        WaitForLogCopy(5000);
        // Start-up turns the stack trace on; shutdown turns it off, but a test that never shuts
        // down would leave it on for the next test.
        VkStackTrace::Enable(false);
        std::set_terminate(FSavedTerminate);
        SetErrorBoxHook({});
        SetDebugSleep({});
        SetLogLockedQuery({});
        SetNetworkDriveQuery({});
        // Puts back the shared folder that RemoteCopyTest replaces with one inside FTemp.
        SetRemoteDebugFolder(QStringLiteral("R:\\HOLM\\VKDebugInfo"));
        // RunningCopyIsCancelledBeforeTheNextOne sets the flag by hand; 0 is the state with no
        // copy running.
        LogCopyCancelFlag() = 0;
        // Ends every ScopedEnv made with env() during the test.
        FEnv.clear();
    }

    // std::nullopt unsets the variable; a later call for the same name adds another ScopedEnv on
    // top, as NamesFromTheSystemWhenTheEnvironmentHasNone does with COMPUTERNAME.
    void env(const char* name, std::optional<QByteArray> value) {
        FEnv.push_back(std::make_unique<ScopedEnv>(name, std::move(value)));
    }

    // Where the log folder is expected while TEMP names FTemp and the folder is not shared by
    // several users.
    QString debugDir() const { return FTemp.path() + QStringLiteral("/VKDebugInfo"); }

    // Empty when the log file cannot be opened, e.g. when logging is off or a folder stands in its
    // place.
    static QByteArray logBytes() {
        QFile file(DebugInfoCofig().DebugFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The log's entries, each as its lines (the blank line that ends an
    // entry is checked and dropped).
    static std::vector<QStringList> logEntries() {
        // Lines end in CR LF; splitting on it leaves one empty string after the final line end,
        // which the loop checks and skips.
        const QString text = QString::fromLocal8Bit(logBytes());
        std::vector<QStringList> entries;
        QStringList current;
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (int i = 0; i < lines.size(); ++i) {
            // The last piece is whatever follows the final CR LF; it must be empty or the file
            // ends mid-line.
            if (i + 1 == lines.size()) {
                EXPECT_EQ(lines[i], QString()) << "the file ends with a line end";
                break;
            }
            // An empty line ends an entry only right after its DEBUG_END line, so an empty line
            // inside a message stays part of the entry.
            if (lines[i].isEmpty() && !current.isEmpty() &&
                current.last().startsWith("DEBUG_END ")) {
                entries.push_back(current);
                current.clear();
            } else {
                current << lines[i];
            }
        }
        // Text after the last complete entry means an entry was cut off.
        EXPECT_TRUE(current.isEmpty()) << "unfinished entry: " << current.join('|').toStdString();
        return entries;
    }

    static QStringList messages() {
        QStringList result;
        for (const QStringList& entry : logEntries()) {
            result << entry.value(2);
        }
        return result;
    }

    QTemporaryDir FTemp;
    std::vector<std::unique_ptr<ScopedEnv>> FEnv;
    std::terminate_handler FSavedTerminate = nullptr;
    std::vector<Box> FBoxes;
    // What the box hook answers: true continues, false ends the program.
    bool FBoxAnswer = true;
    std::vector<int> FSleeps;
    // Called by the sleep hook after each recorded wait, so a test can change things between two
    // attempts.
    std::function<void()> FOnSleep;
};

// --- The report text ---------------------------------------------------------

struct ReportCase {
    const char* name;
    // An empty string still gives a sender, one without an object name.
    const char* senderName; // nullptr: no sender
    // A plain function pointer, so only lambdas without captures fit.
    std::exception_ptr (*error)();
    const char* expected;
};

// Names the case in gtest's output instead of printing its bytes.
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportTextTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportTextTest, DescribesSenderAndError) {
    const ReportCase& c = GetParam();
    TSDIAppForm form;
    if (c.senderName != nullptr) {
        // Left unnamed for nullptr, but the form is passed only when senderName is not nullptr.
        form.setObjectName(QString::fromLatin1(c.senderName));
    }
    // The report reads 'Unexpected exception from object "<name>(<class>)":(<type>)<message>'; a
    // null sender becomes "Unknown".
    const QString text = AppExceptionReportText(c.senderName ? &form : nullptr, c.error());
    EXPECT_EQ(text.toStdString(), c.expected);
}

// An empty object name leaves only "(TSDIAppForm)"; a null exception_ptr drops the "(type)" part;
// a thrown int keeps "(int)" but, having no message, gets "Error message not specified".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportTextTest,
    ::testing::Values(
        ReportCase{"FormAndZeroDivide", "SDIAppForm", [] { return Raised(kv::EZeroDivide()); },
                   "Unexpected exception from object \"SDIAppForm(TSDIAppForm)\":(EZeroDivide)"
                   "Floating point division by zero"},
        ReportCase{"NoSender", nullptr, [] { return Raised(kv::EInvalidOp()); },
                   "Unexpected exception from object \"Unknown\":(EInvalidOp)Invalid floating "
                   "point operation"},
        ReportCase{"UnnamedSender", "", [] { return Raised(kv::EInOutError("Disk full")); },
                   "Unexpected exception from object \"(TSDIAppForm)\":(EInOutError)Disk full"},
        ReportCase{"NoErrorObject", nullptr, [] { return std::exception_ptr(); },
                   "Unexpected exception from object \"Unknown\":Error message not specified"},
        ReportCase{"StandardError", "SDIAppForm",
                   [] { return Raised(std::out_of_range("index 7")); },
                   "Unexpected exception from object \"SDIAppForm(TSDIAppForm)\":"
                   "(std::out_of_range)index 7"},
        ReportCase{
            "ForeignObject", nullptr, [] { return Raised(42); },
            "Unexpected exception from object \"Unknown\":(int)Error message not specified"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The configuration -------------------------------------------------------

struct LevelCase {
    const char* name;
    std::optional<QByteArray> value;
    int level;
    bool logging;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class DebugInfoLevelTest : public DebugInfoTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DebugInfoLevelTest, StartAndEndAsTheProgramRunsThem) {
    const LevelCase& c = GetParam();
    // Set after SetUp unset the variable, so this later ScopedEnv decides the level.
    env("VKDEBUGINFOLEVEL", c.value);
    VkDebugInfoStartup();
    EXPECT_EQ(DebugInfoCofig().DebugInfoLevel, c.level);
    EXPECT_EQ(DebugInfoCofig().UseDebugInfo, c.logging);
    EXPECT_EQ(VkStackTrace::Enabled(), c.logging);
    HandleAppException(nullptr, RaisedZeroDivide());
    // The box is shown whether or not logging is on.
    ASSERT_EQ(FBoxes.size(), 1u) << "the box shows whether or not the log is written";
    VkDebugInfoShutdown();
    // Shutdown turns the stack trace off in every case.
    EXPECT_FALSE(VkStackTrace::Enabled());

    if (c.logging) {
        EXPECT_EQ(messages(), (QStringList{"Program Start.", ZeroDivideReport, "Program End."}));
    } else {
        // With logging off nothing at all is created in TEMP, not even the folder.
        EXPECT_FALSE(QFileInfo::exists(debugDir())) << "no log folder when logging is off";
        EXPECT_TRUE(QDir(FTemp.path()).isEmpty());
        // With logging off there is no shared folder to copy to.
        EXPECT_TRUE(DebugInfoCofig().RemoteDir.isEmpty());
    }
}

// Whatever is not a whole number within range ("", "verbose", "2x", an overflowing "99999999999")
// falls back to level 1; 0 and negative numbers are kept and turn logging off.
INSTANTIATE_TEST_SUITE_P(
    Levels, DebugInfoLevelTest,
    ::testing::Values(LevelCase{"Unset", std::nullopt, 1, true}, LevelCase{"Empty", "", 1, true},
                      LevelCase{"NotANumber", "verbose", 1, true},
                      LevelCase{"TrailingText", "2x", 1, true},
                      LevelCase{"TooLarge", "99999999999", 1, true}, LevelCase{"Two", "2", 2, true},
                      LevelCase{"Zero", "0", 0, false}, LevelCase{"Negative", "-1", -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugInfoTest, ConfigurationAtStartUp) {
    // Taken before start-up, so ProgStartedAt must fall between this and a time read after
    // start-up.
    const QDateTime before = QDateTime::currentDateTime();
    VkDebugInfoStartup();
    const TDebugInfoCofig& c = DebugInfoCofig();
    EXPECT_TRUE(c.EnableExceptionMessage);
    EXPECT_TRUE(c.UseDebugInfo);
    EXPECT_GE(c.ProgStartedAt, before);
    EXPECT_LE(c.ProgStartedAt, QDateTime::currentDateTime());
    // On Linux the full executable name is the target of /proc/self/exe, links resolved.
    EXPECT_EQ(c.FullExeName, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    EXPECT_EQ(c.ExeName, QStringLiteral("frame_tests"));
    EXPECT_TRUE(c.CommandLine.contains(QStringLiteral("frame_tests")))
        << c.CommandLine.toStdString();
    EXPECT_EQ(c.ComputerName, QStringLiteral("TESTPC"));
    EXPECT_EQ(c.DebugDir, debugDir());
    EXPECT_TRUE(QFileInfo(c.DebugDir).isDir());
    // The file is DEBUG_<ExeName>_<ComputerName>_<start day as yyyyMMdd>.log, so all runs of one
    // day on one computer share a file.
    EXPECT_EQ(c.DebugFile, debugDir() + QStringLiteral("/DEBUG_frame_tests_TESTPC_") +
                               c.ProgStartedAt.toString(QStringLiteral("yyyyMMdd")) +
                               QStringLiteral(".log"));
    EXPECT_EQ(c.RemoteDir, c.DebugDir) << "no network drive: the copy would go nowhere else";
}

TEST_F(DebugInfoTest, NamesFromTheSystemWhenTheEnvironmentHasNone) {
    env("COMPUTERNAME", std::nullopt);
    env("USERNAME", std::nullopt);
    // Level 0: the names are still read, but no log folder is made.
    env("VKDEBUGINFOLEVEL", "0");
    VkDebugInfoStartup();
    EXPECT_EQ(DebugInfoCofig().ComputerName, QSysInfo::machineHostName());
    EXPECT_FALSE(DebugInfoCofig().UserName.isEmpty());

    // Whatever start-up makes of a slash in the computer name, the log file must stay directly in
    // debugDir().
    env("COMPUTERNAME", "LAB/PC7");
    env("USERNAME", "student");
    // A second start-up reads the environment again and replaces the earlier configuration.
    VkDebugInfoStartup();
    EXPECT_EQ(DebugInfoCofig().UserName, QStringLiteral("student"));
    EXPECT_EQ(QFileInfo(DebugInfoCofig().DebugFile).path(), debugDir())
        << "a separator in the computer name must not move the log elsewhere";
}

TEST_F(DebugInfoTest, TemporaryFolderWithoutTemp) {
    QTemporaryDir other;
    // Without TEMP, TMPDIR names the temporary folder.
    env("TEMP", std::nullopt);
    env("TMPDIR", other.path().toLocal8Bit());
    env("VKDEBUGINFOLEVEL", "0");
    VkDebugInfoStartup();
    EXPECT_EQ(DebugInfoCofig().DebugDir, other.path() + QStringLiteral("/VKDebugInfo"));

    env("TMPDIR", std::nullopt);
    VkDebugInfoStartup();
    // With neither variable, QDir::tempPath() is used, and since every user shares it the folder
    // name gets "-<login name>".
    EXPECT_EQ(DebugInfoCofig().DebugDir,
              QDir::tempPath() + QStringLiteral("/VKDebugInfo-") + LoginName())
        << "the system's temporary folder is shared by every user";
}

// In a temporary folder that every user shares, each user has a log folder of
// their own, whoever made a folder there first; a folder of that name that is
// not the user's own (a link to elsewhere) takes no log.
TEST_F(DebugInfoTest, SharedTemporaryFolderGivesEachUserALogFolder) {
    // Mode 01777 (writable by all, sticky bit) makes FTemp look like a temporary folder every user
    // shares.
    ASSERT_EQ(::chmod(QFile::encodeName(FTemp.path()).constData(), 01777), 0);
    // Another user's folder, made first; to this user it cannot be written.
    ASSERT_TRUE(QDir().mkdir(debugDir()));
    // Owner read and search only: the plain VKDebugInfo folder cannot be written, as if another
    // user had made it.
    ASSERT_TRUE(QFile::setPermissions(debugDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    const QString own = FTemp.path() + QStringLiteral("/VKDebugInfo-") + LoginName();
    VkDebugInfoStartup();
    VkDebugInfoShutdown();
    EXPECT_EQ(DebugInfoCofig().DebugDir, own);
    EXPECT_TRUE(DebugInfoCofig().UseDebugInfo);
    EXPECT_EQ(QFileInfo(DebugInfoCofig().DebugFile).path(), own);
    EXPECT_TRUE(logBytes().contains("Program End."));
    // 0x0077 covers every group and other permission bit in QFileDevice's flags; none may be set
    // on the user's own folder.
    EXPECT_EQ(QFileInfo(own).permissions() & 0x0077, QFileDevice::Permissions())
        << "the log is the user's own";

    // A link in its place, as another user could leave, takes nothing.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(own).removeRecursively());
    // A link in place of the user's folder must not be followed, even though it leads to a folder.
    ASSERT_TRUE(QFile::link(elsewhere.path(), own));
    testing::internal::CaptureStderr();
    VkDebugInfoStartup();
    VkDebugInfoShutdown();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(DebugInfoCofig().UseDebugInfo);
    // Nothing was written through the link.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
    EXPECT_NE(said.find("will not write the debug log in " + own.toStdString() +
                        ": not a folder of this user's"),
              std::string::npos)
        << said;
    // Gives back write permission so that QTemporaryDir can remove the tree afterwards.
    QFile::setPermissions(debugDir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// --- The handler -------------------------------------------------------------

TEST_F(DebugInfoTest, ErrorIsLoggedWithItsStackAndShownInTheBox) {
    VkDebugInfoStartup();
    TSDIAppForm form;
    form.setObjectName(QStringLiteral("SDIAppForm"));
    HandleAppException(&form, RaisedZeroDivide());

    const QString report = QStringLiteral("Unexpected exception from object "
                                          "\"SDIAppForm(TSDIAppForm)\":(EZeroDivide)Floating "
                                          "point division by zero");
    ASSERT_EQ(FBoxes.size(), 1u);
    // No application title is set, so the caption is ExeName.
    EXPECT_EQ(FBoxes[0].caption, QStringLiteral("frame_tests")) << "no application title: ExeName";
    // The box shows the report, an empty line and the OK/CANCEL question, lines joined by CR LF.
    EXPECT_EQ(FBoxes[0].text,
              report + QStringLiteral("\r\n\r\nSelect: OK to continue or CANCEL to terminate "
                                      "application\r\n(if terminating application, any unsaved "
                                      "data will be lost)"));

    const auto entries = logEntries();
    // The start-up entry and the error entry.
    ASSERT_EQ(entries.size(), 2u);
    const QStringList& entry = entries[1];
    EXPECT_EQ(entry[1], QStringLiteral("DEBUG_MSG_ERROR"));
    EXPECT_EQ(entry[2], report);
    EXPECT_EQ(entry[3], QStringLiteral("DEBUG_INFO"));
    EXPECT_EQ(entry[4 + 11], QStringLiteral("DEBUG_TRACE")) << "the full environment block";
    const QStringList trace = entry.mid(16, entry.size() - 17);
    ASSERT_GE(trace.size(), 3);
    EXPECT_TRUE(trace[0].startsWith(QStringLiteral("#0 ")));
    // Frame #0 is where the error was raised, not where it was handled, so the trace is taken at
    // the throw.
    EXPECT_TRUE(trace[0].contains(QStringLiteral("kv::CheckedDiv(double, double)")))
        << "the trace starts where the error was raised: " << trace[0].toStdString();
    EXPECT_TRUE(trace[1].contains(QStringLiteral("RaiseZeroDivide(double)")))
        << trace[1].toStdString();
    // File names and line numbers appear only when the test binary has debug information.
    EXPECT_TRUE(trace[1].contains(QStringLiteral("test_vkdebuginfo.cpp:")))
        << "source lines from the debug information: " << trace[1].toStdString();
    EXPECT_TRUE(entry.last().startsWith(QStringLiteral("DEBUG_END [")));
}

TEST_F(DebugInfoTest, SilentAbortLeavesNoEntryAndNoBox) {
    VkDebugInfoStartup();
    // Snapshot after start-up, so that any byte written by the abort handling would show.
    const QByteArray before = logBytes();
    // EAbort is silent on both paths, with or without a message.
    HandleAppException(nullptr, Raised(kv::EAbort()));
    TAppExceptionHandler::ShowException(Raised(kv::EAbort("stopped")));
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(logBytes(), before);
}

TEST_F(DebugInfoTest, LibraryHooksReachTheHandler) {
    VkDebugInfoStartup();
    TSDIAppForm form;
    form.setObjectName(QStringLiteral("SDIAppForm"));
    try {
        throw kv::EOverflow();
    } catch (...) {
        // Called inside the catch block, the handler reports the exception in flight.
        TAppExceptionHandler::HandleException(&form);
    }
    // ShowException takes no sender, so its report names "Unknown".
    TAppExceptionHandler::ShowException(Raised(std::runtime_error("printer gone")));
    EXPECT_EQ(messages(),
              (QStringList{"Program Start.",
                           "Unexpected exception from object \"SDIAppForm(TSDIAppForm)\":"
                           "(EOverflow)Floating point overflow",
                           "Unexpected exception from object \"Unknown\":"
                           "(std::runtime_error)printer gone"}));
    EXPECT_EQ(FBoxes.size(), 2u);
}

TEST_F(DebugInfoTest, ErrorInsideTheBoxIsSwallowedAndDoesNotOpenAnother) {
    VkDebugInfoStartup();
    int boxes = 0;
    SetErrorBoxHook([&boxes](QWidget*, const QString&, const QString&) -> bool {
        ++boxes;
        // An error raised while the box shows (a timer, say) is logged only.
        HandleAppException(nullptr, Raised(kv::EInvalidOp()));
        // The box hook itself fails; the handler swallows this and does not report it.
        throw std::runtime_error("the box failed");
    });
    HandleAppException(nullptr, RaisedZeroDivide());
    EXPECT_EQ(boxes, 1);
    // Program Start, the zero division and the nested EInvalidOp; the box's own failure is not
    // logged.
    EXPECT_EQ(messages().size(), 3);
    // The handler is usable again afterwards.
    HandleAppException(nullptr, RaisedZeroDivide());
    EXPECT_EQ(boxes, 2);
}

TEST_F(DebugInfoTest, BoxCanBeSwitchedOff) {
    VkDebugInfoStartup();
    // Turning the box off keeps logging; only the question is skipped.
    DebugInfoCofig().EnableExceptionMessage = false;
    HandleAppException(nullptr, RaisedZeroDivide());
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(messages().size(), 2);
}

using DebugInfoDeathTest = DebugInfoTest;

TEST_F(DebugInfoDeathTest, CancelEndsTheProgramWithExitCode1AfterProgramEnd) {
    VkDebugInfoStartup();
    FBoxAnswer = false;
    // Runs in a child process; std::exit(0) is reached only if the handler returns after CANCEL,
    // which would give the wrong exit code.
    EXPECT_EXIT(
        {
            HandleAppException(nullptr, RaisedZeroDivide());
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    // The child appended to the same log file, so it is read here after the child ends.
    const auto entries = logEntries();
    ASSERT_GE(entries.size(), 3u);
    // The error comes second to last, followed by the Program End entry written before exiting.
    const QStringList& error = entries[entries.size() - 2];
    const QStringList& end = entries.back();
    EXPECT_EQ(error[2], ZeroDivideReport);
    EXPECT_EQ(end[1], QStringLiteral("DEBUG_MSG"));
    EXPECT_EQ(end[2], QStringLiteral("Program End."));
}

TEST_F(DebugInfoDeathTest, ErrorThatNothingCatchesIsLoggedWithWhereItWasRaised) {
    VkDebugInfoStartup();
    // The worker's exception escapes its thread, which leads to std::terminate; join never returns
    // normally.
    EXPECT_EXIT(
        {
            std::thread worker([] { RaiseLengthError(); });
            worker.join();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    const auto entries = logEntries();
    ASSERT_GE(entries.size(), 3u);
    const QStringList& error = entries[entries.size() - 2];
    EXPECT_EQ(error[2], QStringLiteral("Unexpected exception from object \"Unknown\":"
                                       "(std::length_error)no room left"));
    // The trace is taken where the error was thrown, inside the worker, even though nothing caught
    // it.
    EXPECT_TRUE(error.join('\n').contains(QStringLiteral("RaiseLengthError()")))
        << "the trace shows where the error was raised: " << error.join('\n').toStdString();
    EXPECT_EQ(entries.back()[2], QStringLiteral("Program End."));
}

// --- The log entries ---------------------------------------------------------

TEST_F(DebugInfoTest, EntryFormatLineByLine) {
    VkDebugInfoStartup();
    VkDebugInfoShutdown();
    const auto entries = logEntries();
    ASSERT_EQ(entries.size(), 2u);
    const TDebugInfoCofig& c = DebugInfoCofig();
    // Matches the time stamp "[yyyy-MM-dd hh:mm:ss.zzz]" after DEBUG_START and DEBUG_END.
    const QRegularExpression stamp(
        QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]$)"));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString started = c.ProgStartedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    const QString exeDate =
        QFileInfo(c.FullExeName).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    const QStringList& start = entries[0];
    // 16 lines: DEBUG_START, DEBUG_MSG, the message, DEBUG_INFO, eleven info lines, DEBUG_END.
    ASSERT_EQ(start.size(), 4 + 11 + 1) << start.join('|').toStdString();
    EXPECT_TRUE(start[0].startsWith(QStringLiteral("DEBUG_START ")));
    // mid(12) skips "DEBUG_START " with its space.
    EXPECT_TRUE(stamp.match(start[0].mid(12)).hasMatch()) << start[0].toStdString();
    EXPECT_EQ(start[1], QStringLiteral("DEBUG_MSG"));
    EXPECT_EQ(start[2], QStringLiteral("Program Start."));
    EXPECT_EQ(start[3], QStringLiteral("DEBUG_INFO"));
    EXPECT_EQ(start[4], QStringLiteral("EXEVER:2.0.0"));
    EXPECT_EQ(start[5], QStringLiteral("EXDATE:") + exeDate);
    EXPECT_EQ(start[6], QStringLiteral("STDATE:") + started);
    EXPECT_EQ(start[7], QStringLiteral("PID:") + pid);
    EXPECT_EQ(start[8], QStringLiteral("CMDLINE:") + c.CommandLine);
    EXPECT_EQ(start[9], QStringLiteral("USER:") + c.UserName);
    EXPECT_EQ(start[10], QStringLiteral("COMPUTER:TESTPC"));
    EXPECT_EQ(start[11], QStringLiteral("DEBUGDIR:") + debugDir());
    // No network drive, so the shared folder named is the local one.
    EXPECT_EQ(start[12], QStringLiteral("REMOTEDIR:") + debugDir());
    EXPECT_EQ(start[13], QStringLiteral("CPUCNT:") + QString::number(QThread::idealThreadCount()));
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral(
                        R"(^OSVERSION:.+ \(Version \d+\.\d+, Build \d+, (32|64)-bit Edition\)$)"))
                    .match(start[14])
                    .hasMatch())
        << start[14].toStdString();
    EXPECT_TRUE(start[15].startsWith(QStringLiteral("DEBUG_END ")));
    // mid(10) skips "DEBUG_END ".
    EXPECT_TRUE(stamp.match(start[15].mid(10)).hasMatch()) << start[15].toStdString();

    const QStringList& end = entries[1];
    // Program End carries only the first four info lines: EXEVER, EXDATE, STDATE and PID.
    ASSERT_EQ(end.size(), 4 + 4 + 1) << "the short block: " << end.join('|').toStdString();
    EXPECT_EQ(end[1], QStringLiteral("DEBUG_MSG"));
    EXPECT_EQ(end[2], QStringLiteral("Program End."));
    EXPECT_EQ(end.mid(3, 5), (QStringList{"DEBUG_INFO", "EXEVER:2.0.0", "EXDATE:" + exeDate,
                                          "STDATE:" + started, "PID:" + pid}));
}

TEST_F(DebugInfoTest, EntryWithoutEnvironmentAndWithSeveralLines) {
    VkDebugInfoStartup();
    const qint64 before = logBytes().size();
    // Mixed line ends in the message, an empty environment and a trace ending in its own line end.
    WriteDebugEntry(QStringLiteral("first\nsecond\r\nthird"), QString(),
                    QStringLiteral("#0 a\n#1 b\n"), delMsgError);
    const QByteArray added = logBytes().mid(before);
    // Bare LF is turned into CR LF and the trace's final line end is not doubled.
    EXPECT_FALSE(added.contains("\n\n")) << "every line ends in CR LF";
    const QStringList lines = QString::fromLocal8Bit(added).split(QStringLiteral("\r\n"));
    // 11 pieces: DEBUG_START, DEBUG_MSG_ERROR, three message lines, DEBUG_TRACE, two trace lines,
    // DEBUG_END, the empty line ending the entry and the empty piece after the last CR LF; an
    // empty environment means no DEBUG_INFO block.
    ASSERT_EQ(lines.size(), 11) << added.toStdString();
    EXPECT_EQ(lines.mid(1, 6),
              (QStringList{"DEBUG_MSG_ERROR", "first", "second", "third", "DEBUG_TRACE", "#0 a"}));
    EXPECT_EQ(lines[7], QStringLiteral("#1 b"));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("DEBUG_END [")));
    EXPECT_EQ(lines[9], QString()) << "an empty line ends the entry";
    EXPECT_EQ(lines[10], QString());
}

TEST_F(DebugInfoTest, SeveralRunsOfOneDayAppendToOneFile) {
    // Both runs start on the same day, so they name the same file and the second appends to it.
    VkDebugInfoStartup();
    VkDebugInfoShutdown();
    VkDebugInfoStartup();
    VkDebugInfoShutdown();
    EXPECT_EQ(messages(),
              (QStringList{"Program Start.", "Program End.", "Program Start.", "Program End."}));
}

TEST_F(DebugInfoTest, FileHeldByAnotherProgramIsTriedSixTimesThenDropped) {
    VkDebugInfoStartup();
    const QString file = DebugInfoCofig().DebugFile;
    ASSERT_TRUE(QFile::remove(file));
    // A folder with the file's name makes every open fail.
    ASSERT_TRUE(QDir().mkdir(file)); // a folder in the way: the file cannot be opened
    // Tells the writer the file is held by another program, which is the case it retries.
    SetLogLockedQuery([&file](const QString& f) { return f == file; });
    FSleeps.clear();
    WriteDebugEntry(QStringLiteral("lost"), QString(), QString(), delMsg);

    // Six attempts mean five waits.
    ASSERT_EQ(FSleeps.size(), 5u) << "six attempts, a wait before each but the first";
    int total = 0;
    for (int ms : FSleeps) {
        // Each wait is a multiple of 100 ms from 100 to 500, so five waits total at most 2500 ms.
        EXPECT_TRUE(ms >= 100 && ms <= 500 && ms % 100 == 0) << ms;
        total += ms;
    }
    EXPECT_LE(total, 2500);
    // After the last attempt the entry is dropped and the folder stays untouched.
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_TRUE(QDir(file).isEmpty());
}

TEST_F(DebugInfoTest, FileThatFreesUpBetweenAttemptsGetsTheEntry) {
    VkDebugInfoStartup();
    const QString file = DebugInfoCofig().DebugFile;
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    SetLogLockedQuery([](const QString&) { return true; });
    FSleeps.clear();
    // Removing the folder during the second wait lets the third attempt succeed.
    FOnSleep = [&] {
        if (FSleeps.size() == 2) {
            QDir().rmdir(file);
        }
    };
    WriteDebugEntry(QStringLiteral("kept"), QString(), QString(), delMsg);
    EXPECT_EQ(FSleeps.size(), 2u);
    // Only "kept": the start-up entry was in the file removed before.
    EXPECT_EQ(messages(), QStringList{"kept"});
}

// A log that cannot be written at all: said once on standard error, with the
// file and the reason, and never waited for, at start-up, at the end or
// between.
struct UnwritableCase {
    const char* name;
    // Makes the log unwritable, given the temporary folder and the log file
    // (as the first run named it); false when the case cannot be set up.
    bool (*prepare)(const QString& temp, const QString& file);
    const char* said;   // the start of the line on standard error
    const char* reason; // part of it
    // Whether start-up still turns logging on despite the failure.
    bool logging;       // UseDebugInfo after start-up
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnwritableLogTest : public DebugInfoTest,
                          public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableLogTest, SaidOnceAndNeverWaitedFor) {
    VkDebugInfoStartup();
    // The first run makes the folder and names the file for prepare.
    VkDebugInfoShutdown();
    const QString file = DebugInfoCofig().DebugFile;
    if (!GetParam().prepare(FTemp.path(), file)) {
        GTEST_SKIP() << "the folder cannot be made unwritable here (root ignores permissions)";
    }
    FSleeps.clear();
    testing::internal::CaptureStderr();
    VkDebugInfoStartup();
    const bool logging = DebugInfoCofig().UseDebugInfo;
    WriteDebugEntry(QStringLiteral("lost"), QString(), QString(), delMsgError);
    VkDebugInfoShutdown();
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());

    // The plain failure is not taken as a file held by another program, so there is no retry.
    EXPECT_TRUE(FSleeps.empty()) << FSleeps.size() << " waits";
    EXPECT_EQ(logging, GetParam().logging);
    // One line in all, though start-up, the entry and shutdown each fail.
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("frame_tests: ") + GetParam().said))
        << said.toStdString();
    // With logging still on the line names the file; when the folder cannot be made it names
    // DebugDir.
    const QString path = logging ? file : DebugInfoCofig().DebugDir;
    EXPECT_TRUE(
        said.contains(QDir::toNativeSeparators(path) + QStringLiteral(": ") + GetParam().reason))
        << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableLogTest,
    ::testing::Values(
        UnwritableCase{"folder_in_the_way_of_the_file",
                       [](const QString&, const QString& file) {
                           // The file replaced by a folder of its name.
                           return QFile::remove(file) && QDir().mkdir(file);
                       },
                       "cannot write the debug log", "Is a directory", true},
        UnwritableCase{"read_only_folder",
                       [](const QString&, const QString& file) {
                           const QString dir = QFileInfo(file).path();
                           if (!QFile::remove(file) ||
                               !QFile::setPermissions(dir, QFileDevice::ReadOwner |
                                                               QFileDevice::ExeOwner)) {
                               return false;
                           }
                           // Whoever may write anyway (root) cannot show the case.
                           QFile probe(dir + QStringLiteral("/probe"));
                           // If the probe can be written anyway, the case is skipped.
                           if (probe.open(QIODevice::WriteOnly)) {
                               probe.remove();
                               return false;
                           }
                           return true;
                       },
                       "cannot write the debug log", "Permission denied", true},
        UnwritableCase{"folder_cannot_be_created",
                       [](const QString& temp, const QString&) {
                           // TEMP names a file: no folder can be made in it.
                           QDir(temp + QStringLiteral("/VKDebugInfo")).removeRecursively();
                           // A file named VKDebugInfo stands where the log folder must be made.
                           QFile blocker(temp + QStringLiteral("/VKDebugInfo"));
                           return blocker.open(QIODevice::WriteOnly);
                       },
                       "cannot create the debug log folder", "Not a directory", false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The copy to the shared folder -------------------------------------------

class RemoteCopyTest : public DebugInfoTest {
protected:
    void SetUp() override {
        DebugInfoTest::SetUp();
        FRemote = FTemp.path() + QStringLiteral("/share/VKDebugInfo");
        ASSERT_TRUE(QDir().mkpath(FRemote));
        SetRemoteDebugFolder(FRemote);
        // The drive counts as connected only for this folder and only while FDriveConnected is
        // true; every query is counted.
        SetNetworkDriveQuery([this](const QString& path) {
            ++FQueries;
            return path == FRemote && FDriveConnected.load();
        });
    }

    QString remoteCopy() const {
        // The copy keeps the log's file name in the shared folder.
        return FRemote + '/' + QFileInfo(DebugInfoCofig().DebugFile).fileName();
    }

    QString FRemote;
    // Atomic because the query is asked from the copy task too, not only from the caller.
    std::atomic<bool> FDriveConnected{true};
    std::atomic<int> FQueries{0};
};

TEST_F(RemoteCopyTest, StartAndEndCopyTheLogToTheConnectedDrive) {
    VkDebugInfoStartup();
    EXPECT_EQ(DebugInfoCofig().RemoteDir, FRemote);
    // Start-up starts a copy; this waits up to 5000 ms for it.
    ASSERT_TRUE(WaitForLogCopy(5000));
    QFile copy(remoteCopy());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), logBytes());
    copy.close();
    // 0 is stop: the flag is reset once a copy has finished.
    EXPECT_EQ(LogCopyCancelFlag().load(), 0) << "the flag is back at stop";

    VkDebugInfoShutdown();
    // Read without waiting: the copy made at shutdown is complete when VkDebugInfoShutdown
    // returns.
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), logBytes()) << "the older copy is replaced";
    // The copy goes through a temporary file beside the log (see LogCopyTempName), which must be
    // gone afterwards.
    EXPECT_EQ(QDir(debugDir()).entryList(QDir::Files),
              QStringList{QFileInfo(DebugInfoCofig().DebugFile).fileName()})
        << "no temporary copy is left behind";
}

TEST_F(RemoteCopyTest, NoCopyWithoutTheDrive) {
    // No drive: RemoteDir falls back to DebugDir and nothing is copied.
    FDriveConnected = false;
    VkDebugInfoStartup();
    EXPECT_EQ(DebugInfoCofig().RemoteDir, DebugInfoCofig().DebugDir);
    VkDebugInfoShutdown();
    EXPECT_FALSE(QFileInfo::exists(remoteCopy()));
}

TEST_F(RemoteCopyTest, NoCopyWhenTheSharedFolderIsMissingAtStart) {
    // The shared folder is checked at start-up; a missing one means no copy at all.
    ASSERT_TRUE(QDir(FRemote).removeRecursively());
    VkDebugInfoStartup();
    EXPECT_EQ(DebugInfoCofig().RemoteDir, DebugInfoCofig().DebugDir);
    VkDebugInfoShutdown();
    EXPECT_FALSE(QFileInfo::exists(remoteCopy()));
}

TEST_F(RemoteCopyTest, SharedFolderIsCreatedAgainWhenItVanishes) {
    VkDebugInfoStartup();
    ASSERT_TRUE(WaitForLogCopy(5000));
    ASSERT_TRUE(QDir(FRemote).removeRecursively());
    // Copying again makes the vanished folder anew.
    CopyLogToRemote();
    ASSERT_TRUE(WaitForLogCopy(5000));
    EXPECT_TRUE(QFileInfo::exists(remoteCopy()));
}

TEST_F(RemoteCopyTest, DriveLostBeforeTheTaskRunsMeansNoCopy) {
    VkDebugInfoStartup();
    ASSERT_TRUE(WaitForLogCopy(5000));
    ASSERT_TRUE(QFile::remove(remoteCopy()));
    // The request sees the drive; the task asks again and no longer does.
    SetNetworkDriveQuery([this](const QString&) { return ++FQueries == 1; });
    FQueries = 0;
    CopyLogToRemote();
    ASSERT_TRUE(WaitForLogCopy(5000));
    // Two queries: one when asked, one in the task.
    EXPECT_EQ(FQueries.load(), 2);
    EXPECT_FALSE(QFileInfo::exists(remoteCopy()));
}

TEST_F(RemoteCopyTest, RunningCopyIsCancelledBeforeTheNextOne) {
    VkDebugInfoStartup();
    ASSERT_TRUE(WaitForLogCopy(5000));
    FSleeps.clear();
    // A copy that has not come back to stop (one that failed, say).
    LogCopyCancelFlag() = 1;
    FDriveConnected = false;
    CopyLogToRemote();
    EXPECT_EQ(LogCopyCancelFlag().load(), 0);
    // The next request sets the flag to 0 and waits 500 ms once for that copy to give up.
    EXPECT_EQ(FSleeps, std::vector<int>{500});
    FSleeps.clear();
    CopyLogToRemote();
    // With the flag at 0 no copy is taken for running, so there is no wait.
    EXPECT_TRUE(FSleeps.empty()) << "no wait when no copy runs";
}

TEST(LogCopy, TemporaryName) {
    // The two numbers are appended after ".COPY_", joined by an underscore, to the log's own path.
    EXPECT_EQ(
        LogCopyTempName(QStringLiteral("/tmp/VKDebugInfo/DEBUG_WinVELMAR_PC_20240131.log"), 4711,
                        123456789),
        QStringLiteral("/tmp/VKDebugInfo/DEBUG_WinVELMAR_PC_20240131.log.COPY_4711_123456789"));
}

TEST(LogCopy, CopyGivesUpWhenTheFlagIsStop) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("log"));
    const QString target = dir.filePath(QStringLiteral("copy"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 300 KiB, large enough to be copied in several pieces.
    const QByteArray data(300 * 1024, 'x'); // several chunks
    file.write(data);
    file.close();

    std::atomic<int> flag{0};
    // With the flag at 0 (stop) the copy gives up and leaves no target behind.
    EXPECT_FALSE(CopyFileWithCancel(source, target, flag));
    EXPECT_FALSE(QFileInfo::exists(target));

    flag = 1;
    ASSERT_TRUE(CopyFileWithCancel(source, target, flag));
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), data);
    copy.close();

    // A missing source fails before the target is touched.
    EXPECT_FALSE(CopyFileWithCancel(dir.filePath(QStringLiteral("missing")), target, flag));
    EXPECT_TRUE(QFileInfo::exists(target)) << "a missing source leaves the older copy alone";
}

} // namespace

#include "test_vkdebuginfo.moc"

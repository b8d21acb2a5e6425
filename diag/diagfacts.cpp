// The program, its appearance and file associations, the running processes
// and the VARNOK suite's installation, and the whole report's facts gathered
// in order.
// untranslated file: the diagnostics report is read by the maintainers.
#include "diagfacts.h"

#include "factfiles.h"
#include "fontnames.h"
#include "helpselector.h"
#include "language.h"
#include "launch.h"
#include "settings.h"
#include "suite.h"
#include "vkdebuginfo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QScreen>
#include <QSysInfo>

using DiagFiles::ExecutableFolder;
using DiagFiles::ReadText;
using DiagFiles::Shown;
using DiagFiles::TextLines;

namespace {

// Stands in for every font fact when no widget application exists, because fonts and screens can't
// be asked about then.
const QString NotAvailable = QStringLiteral("not available on this platform");

// The help file the help layer opens; empty when the program has named none.
QString helpFilePath() {
    // Asks the help layer for its help file path only when a help file has been named, so an
    // unnamed help file gives an empty string that the report shows as "none named".
    return HelpSelector::HelpFile().isEmpty() ? QString() : HelpSelector::QtHelpFilePath();
}

// The preprocessor picks the compiler text at build time; clang is tested before __GNUC__ because
// clang also defines it. The Qt version built against and the one loaded at run time are reported
// apart, since they can differ.
QStringList buildLines() {
#if defined(__clang__)
    const QString compiler = QStringLiteral("clang++ ") + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
    const QString compiler = QStringLiteral("g++ ") + QStringLiteral(__VERSION__);
#elif defined(_MSC_VER)
    const QString compiler = QStringLiteral("MSVC %1").arg(_MSC_FULL_VER);
#else
    const QString compiler = QStringLiteral("unknown compiler");
#endif
    // __cplusplus gives the language level, for example 201703 under C++17.
    return {QStringLiteral("Compiler: ") + compiler.trimmed() +
                QStringLiteral(", C++ %1").arg(long(__cplusplus)),
            QStringLiteral("Toolkit: Qt ") + QStringLiteral(QT_VERSION_STR) +
                QStringLiteral(" (running with Qt ") + QString::fromLatin1(qVersion()) +
                QStringLiteral("), ") + QSysInfo::buildAbi()};
}

// --- Appearance ---------------------------------------------------------------

void appearanceFacts(TDiagFacts& f) {
    // Records the system locale as its language name plus its code in brackets.
    f.LocaleLanguage = QLocale::languageToString(QLocale::system().language()) +
                       QStringLiteral(" (") + QLocale::system().name() + QLatin1Char(')');
    // Uses the language name alone when no program language code is set, otherwise "code (name)".
    f.ProgramLanguage = ProgramLanguage().isEmpty() ? ProgramLanguageName()
                                                    : ProgramLanguage() + QStringLiteral(" (") +
                                                          ProgramLanguageName() + QLatin1Char(')');
    f.AnsiCodePage = DiagProbes::AnsiCodePage();
    f.OemCodePage = DiagProbes::OemCodePage();
    f.LocaleDecimal = QLocale::system().decimalPoint();
    // The default QLocale is the program's own and can differ from the system's, so both decimal
    // separators are recorded.
    f.ProgramDecimal = QLocale().decimalPoint();
    f.HiddenExtensions = DiagProbes::HiddenExtensionsLine();
    // In a console application, everything above is still filled in. Only the four font names are
    // marked unavailable, and the screen size, font size and monitor list keep their defaults.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        f.MenuFontName = f.UIFont = f.FixedFont = f.SystemMonoFont = NotAvailable;
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        f.ScreenDpi = qRound(screen->logicalDotsPerInch());
        f.ScreenWidth = screen->geometry().width();
        f.ScreenHeight = screen->geometry().height();
    }
    const QFont menu = QApplication::font("QMenu");
    const QFontInfo menuInfo(menu);
    f.MenuFontName = MenuFontName();
    f.MenuFontSize = menuInfo.pointSize();
    f.MenuFontFixed = menuInfo.fixedPitch();
    f.UIFont = UIFontName();
    f.FixedFont = FixedFontName();
    f.SystemMonoFont = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    // Adds one entry per screen, flagging the primary one.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        f.Monitors << TMonitorFact{g.width(), g.height(), g.top(), g.left(),
                                   screen == QGuiApplication::primaryScreen()};
    }
}

// --- The suite ---------------------------------------------------------------------

// The suite's data (two kinds), solution (two kinds) and command (two kinds)
// file types, then three common types.
const char* const AssociationExtensions[] = {"vkd", "vkp", "vks", "vkx", "vkc",
                                             "vkm", "htm", "pdf", "txt"};

// Each of these gets a flavour entry, whether it was found or not.
const char* const FlavourPrograms[] = {"praxel.exe", "vkrun.exe", "vkedit.exe"};

// Looked for on the PATH together with the suite's own programs.
const char* const OtherMakersFiles[] = {"LF90.EXE",  "LF95.EXE",      "LIBIOMP5MD.DLL",
                                        "IFORT.EXE", "IFORTVARS.BAT", "GFORTVARS.BAT"};

const char CompilerNoteName[] = "compnote.txt";
const char* const CompilerConfigNames[] = {"vkfort.cfg", "vkcc.cfg", "vklink.cfg"};

// Returns fewer lines than count when the file is shorter, and none when it can't be read.
QStringList firstLines(const QString& path, int count) {
    return TextLines(ReadText(path)).mid(0, count);
}

void suiteFacts(TDiagFacts& f) {
    // These two facts are filled in even when the suite folder is unknown.
    f.UseSparseLine = DescribeVKRegKey(QStringLiteral("UseSparse"));
    f.CompilerNoteFile = QString::fromLatin1(CompilerNoteName);
    // Relies on GatherDiagFacts setting SuiteFolder before this call; with no suite, the flavours,
    // compiler note and configs stay empty.
    if (f.SuiteFolder.isEmpty()) {
        return;
    }
    const QDir suite(f.SuiteFolder);
    for (const char* name : FlavourPrograms) {
        const QString path = suite.filePath(QString::fromLatin1(name));
        TProgramFlavour p;
        p.FileName = QString::fromLatin1(name);
        p.Found = FileExists(path);
        p.Flavour = ExecutableFlavour(path);
        f.Flavours << p;
    }
    const QString note = suite.filePath(f.CompilerNoteFile);
    if (FileExists(note)) {
        // Only the compiler note's first seven lines go into the report.
        f.CompilerNote = firstLines(note, 7);
    }
    for (const char* name : CompilerConfigNames) {
        const QString path = suite.filePath(QString::fromLatin1(name));
        if (FileExists(path)) {
            // Whole config files are kept, but only those that exist.
            f.CompilerConfigs.append({Shown(path), TextLines(ReadText(path))});
        }
    }
}

// --- The praxel report ------------------------------------------------------------------

// A report run of praxel.exe started at the beginning of the report and
// collected at its end.
class TPraxelReportRun {
public:
    // Checks, in order, that the suite folder is known, that the program exists, that the run is
    // prepared and that it launched. It stops at the first failure with its message. FRun is
    // filled even without a suite, so finish() can still name the report file.
    void start() {
        const QString suite = FindVarnokFolder();
        FRun = PraxelRunFor(suite, TemporaryFolder());
        if (suite.isEmpty()) {
            FError = QStringLiteral("Cannot locate VARNOK folder");
            return;
        }
        if (!FileExists(FRun.Program)) {
            FError = QStringLiteral("Cannot locate PRAXEL.EXE");
            return;
        }
        FError = PreparePraxelRun(FRun);
        if (!FError.isEmpty()) {
            return;
        }
        FRec.Command = FRun.Program;
        FRec.Parameters = PraxelParameters(FRun.InputFile);
        FRec.WinTitle = FRec.Command;
        FRec.WorkDir = FRun.WorkDir;
        FRec.ShowCmd = 2;
        if (!LaunchCmd(FRec)) {
            FError = QStringLiteral("Cannot run PRAXEL.EXE");
        }
    }

    void finish(TDiagFacts& f) {
        f.PraxelReportFile = Shown(FRun.ReportFile);
        // Waits only for a process that was actually launched.
        if (FError.isEmpty() && FRec.ProcInf.Process) {
            QProcess& p = *FRec.ProcInf.Process;
            // Polls at most ten times for 100 ms each, so PRAXEL.EXE gets about one second before
            // it is killed.
            for (int poll = 0; poll < 10 && p.state() != QProcess::NotRunning; ++poll) {
                p.waitForFinished(100);
            }
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(1000);
                FError = QStringLiteral("PRAXEL.EXE did not finish within 1 second");
            } else if (!FileExists(FRun.ReportFile)) {
                FError = QStringLiteral("cannot locate: ") + Shown(FRun.ReportFile);
            } else {
                f.PraxelReport = TextLines(ReadText(FRun.ReportFile));
            }
            // Drops the process object once its outcome has been recorded.
            FRec.ProcInf.Process.reset();
        }
        f.PraxelOk = FError.isEmpty();
        f.PraxelError = FError;
        // Removes the input and report files only when a run was set up with a program and a
        // working folder.
        if (!FRun.Program.isEmpty() && !FRun.WorkDir.isEmpty()) {
            QFile::remove(FRun.ReportFile);
            QFile::remove(FRun.InputFile);
        }
    }

private:
    TPraxelRun FRun;
    TCmdRec FRec;
    QString FError;
};

} // namespace

// --- The whole report ----------------------------------------------------------

QStringList SuiteProgramFiles() {
    // Ten programs, each searched for on the PATH.
    return {QStringLiteral("praxel.exe"), QStringLiteral("vkrun.exe"),
            QStringLiteral("vkedit.exe"), QStringLiteral("vkview.exe"),
            QStringLiteral("vkcomp.exe"), QStringLiteral("vklink.exe"),
            QStringLiteral("vkdiff.exe"), QStringLiteral("vkextract.exe"),
            QStringLiteral("vkagg.exe"),  QStringLiteral("vkcheck.exe")};
}

// PRAXEL.EXE is started first and collected last, so it runs while every other fact is gathered.
// finish() must come after everything else that fills f.
TDiagFacts GatherDiagFacts(const QString& programName, double version) {
    TDiagFacts f;
    TPraxelReportRun praxel;
    praxel.start();

    f.Now = QDateTime::currentDateTime();
    f.ProgramName = programName;
    f.Version = version;
    f.ExePath = Shown(QCoreApplication::applicationFilePath());
    // 8-byte pointers give 64 bits and count as large-address aware; 4-byte pointers give 32 and
    // not aware.
    f.ExeBits = int(sizeof(void*) * 8);
    f.LargeAddressAware = sizeof(void*) == 8;
    const QString help = helpFilePath();
    f.HelpFile = help.isEmpty() ? QStringLiteral("none named") : Shown(help);
    f.HelpFileExists = !help.isEmpty() && QFileInfo::exists(help);
    f.BuildLines = buildLines();

    f.CommandLine = DebugInfoCofig().CommandLine;
    // Falls back to the program's own arguments, joined by blanks, when the debug configuration
    // gives no command line.
    if (f.CommandLine.isEmpty()) {
        f.CommandLine = QCoreApplication::arguments().join(QLatin1Char(' '));
    }
    GatherSystemFacts(f);
    GatherSessionFacts(f);

    appearanceFacts(f);

    // Nine lookups, each keyed with a leading dot, so "vkd" becomes ".vkd".
    for (const char* extension : AssociationExtensions) {
        const QString ext = QString::fromLatin1(extension);
        f.Associations.append({QLatin1Char('.') + ext, DiagProbes::Association(ext)});
    }

    const QString suite = FindVarnokFolder();
    // Must be set before suiteFacts, which reads it and returns early when it is empty.
    f.SuiteFolder = suite.isEmpty() ? QString() : Shown(suite);
    suiteFacts(f);

    f.PathFolders = PathFolders();
    QStringList wanted;
    for (const char* name : OtherMakersFiles) {
        wanted << QString::fromLatin1(name);
    }
    wanted << SuiteProgramFiles();
    // Six other makers' files plus ten suite programs give 16 entries, each listing the PATH
    // folders that hold the file.
    for (const QString& name : wanted) {
        f.PathHits << TPathHit{name, FoldersHolding(f.PathFolders, name)};
    }

    f.SpecialFolders = SpecialFolders();
    f.RegistryLines = SettingsStoreLines();

    f.Environment = EnvironmentEntries();

    f.ProcessesOk = DiagProbes::RunningProcesses(f.Processes);

    f.AppFolder = Shown(ExecutableFolder());
    f.AppFiles = FolderFileList(ExecutableFolder());
    // The suite's file list stays empty when no suite folder was found.
    if (!suite.isEmpty()) {
        f.SuiteFiles = FolderFileList(suite);
    }
    f.RuntimeLibraryLines = RuntimeLibraryLines();

    praxel.finish(f);
    return f;
}

QString DiagReportText(const QString& programName, double version) {
    // The report's lines are joined with CRLF.
    return BuildDiagReport(GatherDiagFacts(programName, version)).join(QStringLiteral("\r\n"));
}

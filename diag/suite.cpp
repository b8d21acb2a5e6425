#include "suite.h"

#include "launch.h"
#include "vkdebuginfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// Line ends of the input file and of the texts joined for display.
const QString CRLF = QStringLiteral("\r\n");

// The about box's line on the suite.
class TSuiteTexts {
    // Supplies tr() under the translation context Suite.
    Q_DECLARE_TR_FUNCTIONS(Suite)
};

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The path in the form the suite and the user see: native separators.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString joinPath(const QString& folder, const QString& name) {
    // No separator is added after an empty folder or one already ending in / or \: C:\VK and a
    // give C:\VK/a, which shown() turns native.
    if (folder.isEmpty() || isSeparator(folder.back())) {
        return folder + name;
    }
    return folder + QLatin1Char('/') + name;
}

// Deletes path when it exists; false when it exists afterwards.
bool deleteOld(const QString& path) {
    const QFileInfo info(path);
    // exists() follows a link, so a dangling link reads as absent; isSymLink still catches it so
    // that it is removed too.
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    QFile::remove(path);
    const QFileInfo after(path);
    // A failed remove shows up here as a path that still exists.
    return !after.exists() && !after.isSymLink();
}

} // namespace

bool PathHasDriveLetter(const QString& path) {
    const QString p = path.trimmed();
    // A letter then a colon after trimming, ASCII letters only: c:foo counts, while 1: and ä: do
    // not.
    return p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter() && p[0].unicode() < 128;
}

bool DriveExists(const QString& path) {
    if (!PathHasDriveLetter(path)) {
        return false;
    }
#ifdef Q_OS_WIN
    // GetDriveTypeW wants a root path ending in a backslash, as C:\.
    const QString root = path.trimmed().left(2) + QLatin1Char('\\');
    const UINT type = GetDriveTypeW(reinterpret_cast<const wchar_t*>(root.utf16()));
    return type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR;
#else
    // No drives elsewhere, so FolderExists and FileExists report any drive-letter path as missing.
    return false;
#endif
}

bool FolderExists(const QString& path) {
    const QString p = path.trimmed();
    // A drive-letter path on a missing drive is rejected before the file system is asked.
    if (p.isEmpty() || (PathHasDriveLetter(p) && !DriveExists(p))) {
        return false;
    }
    return QFileInfo(p).isDir();
}

bool FileExists(const QString& path) {
    const QString p = path.trimmed();
    if (p.isEmpty() || (PathHasDriveLetter(p) && !DriveExists(p))) {
        return false;
    }
    const QFileInfo info(p);
    return info.exists() && !info.isDir();
}

QString WithoutTrailingSeparator(const QString& path) {
    QString p = path.trimmed();
    while (p.size() > 1 && isSeparator(p.back())) {
        // "C:\" is a drive root and keeps its separator.
        if (p.size() == 3 && PathHasDriveLetter(p)) {
            break;
        }
        p.chop(1);
    }
    return p;
}

QString FindVarnokFolder() {
    // VKDIR wins when it names an existing folder; the fixed C:\VK is tried only afterwards, and
    // only where drives exist.
    const QString vkdir = WithoutTrailingSeparator(qEnvironmentVariable("VKDIR"));
    if (!vkdir.isEmpty() && FolderExists(vkdir)) {
        return vkdir;
    }
    const QString fixed = QStringLiteral("C:\\VK");
    if (DriveExists(fixed) && FolderExists(fixed)) {
        return fixed;
    }
    return {};
}

TPraxelRun PraxelRunFor(const QString& suiteFolder, const QString& tempFolder) {
    TPraxelRun run;
    run.Program = joinPath(suiteFolder, QString::fromLatin1(PraxelName));
    const QString temp = WithoutTrailingSeparator(tempFolder);
    // The run's files go to the temporary folder when it exists, otherwise into the suite folder
    // itself.
    run.WorkDir = FolderExists(temp) ? temp : suiteFolder;
    run.ReportFile = joinPath(run.WorkDir, QStringLiteral("praxel.rpt"));
    run.InputFile = joinPath(run.WorkDir, QStringLiteral("praxrpt.sti"));
    return run;
}

QString PreparePraxelRun(const TPraxelRun& run) {
    // Both old files go first, so a report left from an earlier run cannot pass for this one's.
    for (const QString& old : {run.ReportFile, run.InputFile}) {
        if (!deleteOld(old)) {
            return TSuiteTexts::tr("Cannot delete: %1").arg(shown(old));
        }
    }
    QFile input(run.InputFile);
    // Three lines, each ending in CRLF, in the local 8-bit encoding: RPT, the report's path in
    // native form, and a line of two spaces.
    const QByteArray text =
        (QStringLiteral("RPT") + CRLF + shown(run.ReportFile) + CRLF + QStringLiteral("  ") + CRLF)
            .toLocal8Bit();
    // A short write or failed flush removes the partial file and reports it; an empty result means
    // success.
    if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        input.write(text) != text.size() || !input.flush()) {
        input.close();
        QFile::remove(run.InputFile);
        return TSuiteTexts::tr("Cannot write: %1").arg(shown(run.InputFile));
    }
    input.close();
    return {};
}

QString PraxelParameters(const QString& inputFile) {
    // The input path is quoted when it holds a space, as in -sti "C:\My Temp\praxrpt.sti".
    return QStringLiteral("-sti ") + QuoteCommand(shown(inputFile));
}

QString ReadIniString(const QString& fileName, const QString& section, const QString& key,
                      const QString& def) {
    // An unreadable file, a missing section and a missing key all give def.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return def;
    }
    const QString text = QString::fromLocal8Bit(file.readAll());
    bool inSection = false;
    // Lines starting with ; are comments. Section and key names compare without case, and the
    // first matching key in any matching section wins, including sections repeated later.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header with no closing bracket takes the rest of the line as its name.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) {
            continue;
        }
        QString value = line.mid(eq + 1).trimmed();
        // One pair of matching double or single quotes around the value is removed.
        if (value.size() >= 2 &&
            ((value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"')) ||
             (value.front() == QLatin1Char('\'') && value.back() == QLatin1Char('\'')))) {
            value = value.mid(1, value.size() - 2);
        }
        return value;
    }
    return def;
}

QString VarnokVersionText(QString release, const QString& programVersion) {
    // A release of one character or none, such as the ? default from ReadIniString, means the
    // report gave no release.
    if (release.size() <= 1) {
        return TSuiteTexts::tr("Cannot get VARNOK version");
    }
    // One trailing > is dropped, and a release starting 1.1 gets a 1 in front: 1.1.5> becomes
    // 11.1.5.
    if (release.endsWith(QLatin1Char('>'))) {
        release.chop(1);
    }
    if (release.startsWith(QLatin1String("1.1"))) {
        release.prepend(QLatin1Char('1'));
    }
    QString kind;
    // s and e are the only known program versions; any other, ? included, is shown as unknown.
    if (programVersion == QLatin1String("s")) {
        kind = TSuiteTexts::tr("Source Code Version of VARNOK");
    } else if (programVersion == QLatin1String("e")) {
        kind = TSuiteTexts::tr("Executable-Image Version of VARNOK");
    } else {
        kind = TSuiteTexts::tr("Unknown Version of VARNOK");
    }
    return kind + CRLF + TSuiteTexts::tr("VARNOK Release: %1").arg(release);
}

QString VarnokSuiteLine() {
    // Locates the folder itself and uses the temporary folder.
    return VarnokSuiteLine(FindVarnokFolder(), TemporaryFolder());
}

QString VarnokSuiteNote(const QString& suiteFolder) {
    // Empty when a folder was found.
    if (!suiteFolder.isEmpty()) {
        return {};
    }
    return TSuiteTexts::tr(
        "VARNOK is a separate suite of programs for larger models. WinVELMAR does not need "
        "it: everything in WinVELMAR works without it. The line above matters only on a "
        "computer where the suite is installed (the environment variable VKDIR names its "
        "folder).");
}

QString VarnokSuiteLine(const QString& suiteFolder, const QString& tempFolder) {
    if (suiteFolder.isEmpty()) {
        return TSuiteTexts::tr("Cannot locate VARNOK folder");
    }
    // Every later stage that fails ends the text with its own message after this folder line.
    QString line = TSuiteTexts::tr("VARNOK folder: %1").arg(shown(suiteFolder)) + CRLF;
    const TPraxelRun run = PraxelRunFor(suiteFolder, tempFolder);
    if (!FileExists(run.Program)) {
        return line + TSuiteTexts::tr("Cannot locate %1").arg(QStringLiteral("PRAXEL.EXE"));
    }
    if (const QString failure = PreparePraxelRun(run); !failure.isEmpty()) {
        return line + failure;
    }
    // The run of RunCommand, held here so that a failed start can be told
    // from a run that overstayed its time limit. A suite program that never
    // ends would hold the about box for ever: it gets a generous limit, after
    // which the missing report is shown.
    TCmdRec rec;
    rec.Command = run.Program;
    rec.Parameters = PraxelParameters(run.InputFile);
    rec.WinTitle = rec.Command;
    rec.WorkDir = run.WorkDir;
    rec.ShowCmd = 2; // minimised
    rec.CmdMaxSec = PraxelTimeLimitSec;
    // RunCmdRec shows its own dialog when something goes wrong; an overstayed run still goes on to
    // look for the report.
    if (!RunCmdRec(rec) && !rec.TimedOut) {
        return line + TSuiteTexts::tr("Cannot run %1").arg(QStringLiteral("PRAXEL.EXE"));
    }
    if (!FileExists(run.ReportFile)) {
        return line + TSuiteTexts::tr("cannot locate: %1").arg(shown(run.ReportFile));
    }
    const QString q = QStringLiteral("?");
    // Both keys come from the report's result section, with ? when absent.
    const QString release =
        ReadIniString(run.ReportFile, QStringLiteral("result"), QStringLiteral("release"), q);
    // untranslated: the report's key
    const QString version = ReadIniString(run.ReportFile, QStringLiteral("result"),
                                          QStringLiteral("Program version"), q);
    return line + VarnokVersionText(release, version);
}

// The diagnostics probes of Linux: /proc and /sys, the C library's account
// and locale queries, the desktop's MIME database (xdg-mime) and the usual
// environment files.
// untranslated file: the diagnostics report is read by the maintainers.
#include "probes_linux.h"

#include "factfiles.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include <grp.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

using DiagFiles::ReadText;
using DiagFiles::TextLines;

namespace {

// Shared text for the facts this platform has no source for.
const QString NotAvailable = QStringLiteral("not available on this platform");

// The value of "key: value" lines as /proc writes them (first match).
QString procField(const QString& text, const QString& key) {
    // Scans every line and compares only the trimmed part before the first colon with key, so
    // "MemTotal:   16318464 kB" gives "16318464 kB". A line starting with a colon never matches,
    // and a missing key gives an empty string.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).trimmed() == key) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

// "16318464 kB" -> kilobytes.
qint64 kilobytes(const QString& value) {
    // Takes the first space-separated token; text that is no number, empty text included, gives 0.
    return value.section(QLatin1Char(' '), 0, 0).toLongLong();
}

// "0-3,6,8-9" -> {0,1,2,3,6,8,9}; empty on a malformed list.
QList<int> cpuList(const QString& text) {
    QList<int> cpus;
    // Each comma part is a number or a first-last range. ok2 starts true, so a part without a dash
    // needs only one number. A part like "3-1" or "x" drops the whole list, and blank text gives
    // an empty list.
    for (const QString& part : text.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok1 = false;
        bool ok2 = true;
        const int first = part.section(QLatin1Char('-'), 0, 0).toInt(&ok1);
        const int last = part.contains(QLatin1Char('-'))
                             ? part.section(QLatin1Char('-'), 1, 1).toInt(&ok2)
                             : first;
        if (!ok1 || !ok2 || last < first) {
            return {};
        }
        for (int c = first; c <= last; ++c) {
            cpus << c;
        }
    }
    return cpus;
}

// The command line of a desktop entry ("Exec=" of its main group).
QString desktopExec(const QString& desktopFile) {
    // Searched in the standard application folders; a name found nowhere gives an empty result.
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopFile);
    if (path.isEmpty()) {
        return {};
    }
    bool mainGroup = false;
    for (const QString& raw : TextLines(ReadText(path))) {
        const QString line = raw.trimmed();
        // Each group header switches the flag, so an Exec= line under any other group, such as an
        // action group, is passed over.
        if (line.startsWith(QLatin1Char('['))) {
            mainGroup = line == QLatin1String("[Desktop Entry]");
        } else if (mainGroup && line.startsWith(QLatin1String("Exec="))) {
            // Everything after Exec= as written, field codes included.
            return line.mid(5);
        }
    }
    return {};
}

QString defaultApplication(const QString& mimeType) {
    // Without xdg-mime on the PATH there is nothing to ask.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        return {};
    }
    QProcess query;
    // Standard input comes from the null device so the tool cannot wait for input.
    query.setStandardInputFile(QProcess::nullDevice());
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // Three seconds at most; a tool that hangs is killed and reaped, and the question goes
    // unanswered. Otherwise the answer is what it prints on standard output, trimmed.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

// PATH=... lines of an environment file ("export PATH=..." too).
QString pathSetting(const QString& file) {
    for (const QString& raw : TextLines(ReadText(file))) {
        QString line = raw.trimmed();
        // Drops an export prefix, so export PATH="/usr/bin:/bin" and PATH=/usr/bin:/bin both yield
        // /usr/bin:/bin. One pair of enclosing double quotes is removed, and the first PATH line
        // wins.
        if (line.startsWith(QLatin1String("export "))) {
            line = line.mid(7).trimmed();
        }
        if (line.startsWith(QLatin1String("PATH="))) {
            QString value = line.mid(5).trimmed();
            if (value.size() >= 2 && value.front() == QLatin1Char('"') &&
                value.back() == QLatin1Char('"')) {
                value = value.mid(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

} // namespace

// --- The two readers of the kernel's folders ----------------------------------------

TProcessorCounts ReadProcessorCounts(const QString& cpuFolder) {
    // A missing folder returns the counts as TProcessorCounts starts them. The folder is a
    // parameter, so any tree laid out like the kernel's can be read.
    TProcessorCounts counts;
    const QDir dir(cpuFolder);
    if (!dir.exists()) {
        return counts;
    }
    // The online file lists the processors in use; when it is missing or malformed, every cpuN
    // subfolder is taken instead.
    QList<int> cpus = cpuList(ReadText(dir.filePath(QStringLiteral("online"))));
    if (cpus.isEmpty()) {
        static const QRegularExpression cpuName(QStringLiteral("^cpu(\\d+)$"));
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QRegularExpressionMatch m = cpuName.match(name);
            if (m.hasMatch()) {
                cpus << m.captured(1).toInt();
            }
        }
    }
    QSet<QString> packages;
    QSet<QString> cores;
    for (const int cpu : cpus) {
        const QString topology = dir.filePath(QStringLiteral("cpu%1/topology/").arg(cpu));
        const QString package =
            ReadText(topology + QStringLiteral("physical_package_id")).trimmed();
        const QString die = ReadText(topology + QStringLiteral("die_id")).trimmed();
        const QString core = ReadText(topology + QStringLiteral("core_id")).trimmed();
        // A processor without a package or core id counts toward nothing; a missing die_id only
        // adds an empty part to the key.
        if (package.isEmpty() || core.isEmpty()) {
            continue;
        }
        packages.insert(package);
        // Core ids repeat across packages and dies, so the key carries all three. Two packages of
        // four cores with two threads each give 2 sockets, 8 cores and 16 logical processors.
        cores.insert(package + QLatin1Char('/') + die + QLatin1Char('/') + core);
        ++counts.LogicalCpus;
    }
    counts.Sockets = int(packages.size());
    counts.Cores = int(cores.size());
    return counts;
}

bool RunningProcessesList(const QString& procFolder, QStringList& names) {
    // Cleared first, so a false answer always leaves an empty list.
    names.clear();
    const QDir proc(procFolder);
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // Only all-digit entries are processes. The name comes from comm, so a program running twice
    // is listed twice.
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!digits.match(entry).hasMatch()) {
            continue;
        }
        // Kernel threads have no command line and are no programs; a process
        // may also end between the listing and the reads.
        QFile cmdline(proc.filePath(entry + QStringLiteral("/cmdline")));
        if (!cmdline.open(QIODevice::ReadOnly) || cmdline.read(1).isEmpty()) {
            continue;
        }
        const QString name = ReadText(proc.filePath(entry + QStringLiteral("/comm"))).trimmed();
        if (!name.isEmpty()) {
            names << name;
        }
    }
    return !names.isEmpty();
}

namespace DiagProbes {

// --- Memory and processors -------------------------------------------------------

QString SystemName() {
    // The kernel type "linux" gets its usual capital; any other kernel name passes as Qt gives it.
    return QSysInfo::kernelType() == QLatin1String("linux") ? QStringLiteral("Linux")
                                                            : QSysInfo::kernelType();
}

QString CompatibilityLayerVersion() {
    // Always empty on this platform.
    return {};
}

TMemoryFacts Memory() {
    TMemoryFacts f;
    const QString meminfo = ReadText(QStringLiteral("/proc/meminfo"));
    // Kilobytes become megabytes by whole division: 16318464 kB gives 15936 MB.
    f.TotalPhysMB = kilobytes(procField(meminfo, QStringLiteral("MemTotal"))) / 1024;
    QString avail = procField(meminfo, QStringLiteral("MemAvailable"));
    // When the kernel gives no MemAvailable line, MemFree stands in.
    if (avail.isEmpty()) {
        avail = procField(meminfo, QStringLiteral("MemFree"));
    }
    f.AvailPhysMB = kilobytes(avail) / 1024;

    // The user part of the address space: half of the virtual address bits
    // the processor offers (the kernel keeps the upper half), less when a
    // resource limit says so.
    const QString cpuinfo = ReadText(QStringLiteral("/proc/cpuinfo"));
    const QString sizes = procField(cpuinfo, QStringLiteral("address sizes"));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(\\d+) bits virtual")).match(sizes);
    double totalBytes = 0;
    if (m.hasMatch()) {
        // "48 bits virtual" gives 2^47 bytes, or 134217728 MB. Without the line, a 64-bit build
        // assumes the same and a 32-bit build assumes 2^32 bytes, or 4096 MB.
        totalBytes = std::ldexp(1.0, m.captured(1).toInt() - 1);
    } else if (sizeof(void*) == 8) {
        totalBytes = std::ldexp(1.0, 47);
    } else {
        totalBytes = std::ldexp(1.0, 32);
    }
    rlimit limit{};
    // RLIM_INFINITY means no limit; a failing getrlimit also leaves the figure alone.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        totalBytes = std::min(totalBytes, double(limit.rlim_cur));
    }
    f.TotalVirtualMB = qint64(totalBytes / (1024.0 * 1024.0));
    const QString status = ReadText(QStringLiteral("/proc/self/status"));
    const qint64 usedMB = kilobytes(procField(status, QStringLiteral("VmSize"))) / 1024;
    // VmSize is this process's mapped size; the remainder is clamped at 0 when a resource limit
    // lies below it.
    f.AvailVirtualMB = std::max<qint64>(0, f.TotalVirtualMB - usedMB);
    f.WorkingSetMB = kilobytes(procField(status, QStringLiteral("VmRSS"))) / 1024;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // uordblks is the bytes malloc has handed out, and fordblks the free bytes it holds. Without
    // mallinfo2, both heap fields stay as TMemoryFacts starts them.
    const struct mallinfo2 heap = mallinfo2();
    f.HeapUsedKB = qint64(heap.uordblks / 1024);
    f.HeapUnusedKB = qint64(heap.fordblks / 1024);
#endif
    return f;
}

QString Processor() {
    const QString cpuinfo = ReadText(QStringLiteral("/proc/cpuinfo"));
    const QString model = procField(cpuinfo, QStringLiteral("model name"));
    const QString vendor = procField(cpuinfo, QStringLiteral("vendor_id"));
    // Reads as model (vendor, architecture). A missing model becomes unknown model, and a missing
    // vendor is left out along with its comma.
    return (model.isEmpty() ? QStringLiteral("unknown model") : model) + QStringLiteral(" (") +
           (vendor.isEmpty() ? QString() : vendor + QStringLiteral(", ")) +
           QSysInfo::currentCpuArchitecture() + QLatin1Char(')');
}

TProcessorCounts CountProcessors() {
    return ReadProcessorCounts(QStringLiteral("/sys/devices/system/cpu"));
}

// --- Folders ---------------------------------------------------------------------

QString WindowsFolder() {
    // The drive and Windows folder facts have no source here: an empty folder, a fixed C, and
    // paths passed through unchanged.
    return {};
}

QChar SystemDriveLetter() {
    return QLatin1Char('C');
}

QString AbsoluteDrivePath(const QString& path) {
    return path;
}

QString HomeFolder() {
    // Empty when HOME is unset.
    return qEnvironmentVariable("HOME");
}

QString AppDataFolder() {
    // The per-user generic data folder, as Qt places it on this platform.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QList<QPair<QString, QString>> LibraryFolders() {
    // Pairs of label and folder: the three fixed system folders, whether they exist or not, plus
    // the existing *-linux-gnu* subfolders of /usr/lib. These are followed by each LD_LIBRARY_PATH
    // entry in its given order, with empty entries skipped.
    QList<QPair<QString, QString>> places;
    QStringList system = {QStringLiteral("/lib"), QStringLiteral("/usr/lib"),
                          QStringLiteral("/usr/local/lib")};
    for (const QString& sub :
         QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs)) {
        system << QStringLiteral("/usr/lib/") + sub;
    }
    for (const QString& folder : system) {
        places.append({QStringLiteral("System folder"), folder});
    }
    for (const QString& folder :
         qEnvironmentVariable("LD_LIBRARY_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        places.append({QStringLiteral("LD_LIBRARY_PATH folder"), folder});
    }
    return places;
}

// --- Environment and session -----------------------------------------------------

QString LoginName() {
    // Names the effective user as the account database gives it; an id without an entry gives an
    // empty name.
    if (const passwd* pw = getpwuid(geteuid())) {
        return QString::fromLocal8Bit(pw->pw_name);
    }
    return {};
}

// The administrators of this platform: root, and the members of the groups
// that may act as root.
bool UserIsAdmin() {
    if (geteuid() == 0) {
        return true;
    }
    // A first call with size 0 returns the number of supplementary groups. If the second call
    // fails it returns -1, and the loop then does nothing.
    const int n = getgroups(0, nullptr);
    if (n <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i) {
        if (const group* g = getgrgid(groups[size_t(i)])) {
            const QByteArray name(g->gr_name);
            // Group names are compared exactly, case included.
            if (name == "sudo" || name == "wheel" || name == "admin") {
                return true;
            }
        }
    }
    return false;
}

QStringList ShellLines() {
    QStringList lines;
    // Scripts here are run by /bin/sh; the user's own shell is shown beside it.
    const QString shell = QStringLiteral("/bin/sh");
    // Keeps the report's COMSPEC label with /bin/sh as the shell; the SHELL variable shows as not
    // set when it is missing.
    lines << QStringLiteral("COMSPEC: ") + shell + QStringLiteral(" (login shell: ") +
                 qEnvironmentVariable("SHELL", QStringLiteral("not set")) + QLatin1Char(')');
    if (!QFileInfo(shell).isExecutable()) {
        lines << QStringLiteral("**** WARNING **** COMSPEC does not exist");
    }
    return lines;
}

TTestScript TestScript(const QString& folder) {
    // The process id in the name keeps two running copies from writing the same script file.
    return {folder + QStringLiteral("/vkdiagtest_%1.sh").arg(QCoreApplication::applicationPid()),
            "#!/bin/sh\nexit 7\n"};
}

QString AnsiCodePage() {
    // The character set of the current C locale, such as UTF-8.
    return QString::fromLocal8Bit(nl_langinfo(CODESET)) +
           QStringLiteral(" (character set of the locale)");
}

QString OemCodePage() {
    return NotAvailable;
}

QString HiddenExtensionsLine() {
    return QStringLiteral("File extensions hidden in the file manager: ") + NotAvailable;
}

QStringList StoredPathLines() {
    // The user's own environment settings, then the system's.
    QStringList lines;
    QString userPath;
    QString userFile;
    const QDir envd(QDir::homePath() + QStringLiteral("/.config/environment.d"));
    for (const QString& name :
         envd.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name)) {
        const QString value = pathSetting(envd.filePath(name));
        if (!value.isEmpty()) {
            userPath = value;
            userFile = envd.filePath(name);
        }
    }
    lines << (userPath.isEmpty()
                  ? QStringLiteral("User PATH: not set in ") + envd.path()
                  : QStringLiteral("User PATH [") + userFile + QStringLiteral("]: ") + userPath);
    // The system-wide file is read the same way afterwards.
    const QString systemFile = QStringLiteral("/etc/environment");
    const QString systemPath = pathSetting(systemFile);
    lines << (systemPath.isEmpty() ? QStringLiteral("System PATH: not set in ") + systemFile
                                   : QStringLiteral("System PATH [") + systemFile +
                                         QStringLiteral("]: ") + systemPath);
    return lines;
}

// --- File associations -----------------------------------------------------------

QString Association(const QString& extension) {
    // A made-up file name x.<ext> is matched by extension only, so no file has to exist. An
    // unknown extension yields the default type, which counts as no association.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension,
                                                           QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault()) {
        return {};
    }
    QString text = mime.name() + QStringLiteral(" (") + mime.comment() + QStringLiteral("), ");
    // The desktop file name from xdg-mime, empty when the tool is missing, hangs or knows none.
    const QString app = defaultApplication(mime.name());
    if (app.isEmpty()) {
        return text + QStringLiteral("no program registered to open it");
    }
    const QString exec = desktopExec(app);
    // Shows the Exec command line with the desktop file name in brackets, or the bare name when
    // the file or its Exec line is not found.
    return text + QStringLiteral("open: ") +
           (exec.isEmpty() ? app : exec + QStringLiteral(" [") + app + QLatin1Char(']'));
}

// --- Processes -------------------------------------------------------------------

bool RunningProcesses(QStringList& names) {
    return RunningProcessesList(QStringLiteral("/proc"), names);
}

} // namespace DiagProbes

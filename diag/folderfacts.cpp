// Folders: the special folders, the PATH, the files of a folder, executables
// and where the threading runtime library lies.
// untranslated file: the diagnostics report is read by the maintainers.
#include "diagfacts.h"

#include "factfiles.h"
#include "suite.h"
#include "workarea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>

using DiagFiles::ExecutableFolder;
using DiagFiles::Shown;

namespace {

// A literal path of the table, on the Windows folder's drive.
QString onSystemDrive(const QString& path) {
    // Only paths with a drive letter are changed: their first character becomes the system drive
    // letter, so "C:\temp" becomes "D:\temp" when the Windows folder is on D.
    QString p = path;
    if (PathHasDriveLetter(p)) {
        p[0] = DiagProbes::SystemDriveLetter();
    }
    return p;
}

// HOMEDRIVE and HOMEPATH are joined when either is set, even if the other is empty; the probe
// supplies the folder only when both are empty.
QString homeFolder() {
    const QString drive = qEnvironmentVariable("HOMEDRIVE");
    const QString path = qEnvironmentVariable("HOMEPATH");
    if (!drive.isEmpty() || !path.isEmpty()) {
        return drive + path;
    }
    return DiagProbes::HomeFolder();
}

} // namespace

// --- Special folders ---------------------------------------------------------------

QString NormaliseSpecialPath(const QString& path) {
    // Surrounding blanks are trimmed first; an empty result is returned as it is, and
    // SpecialFolder then marks the folder undefined.
    QString p = path.trimmed();
    if (p.isEmpty()) {
        return p;
    }
    if (PathHasDriveLetter(p)) {
        // A bare "D:" gets a backslash so that it names the root of the drive rather than the
        // drive's current folder.
        if (p.size() == 2) {
            p += QLatin1Char('\\');
        }
        return DiagProbes::AbsoluteDrivePath(WithoutTrailingSeparator(p));
    }
    // A path without a drive letter is made absolute against the current folder and cleaned of "."
    // and ".." parts before it is shown.
    p = WithoutTrailingSeparator(p);
    return Shown(QDir::cleanPath(QDir::current().absoluteFilePath(p)));
}

// Builds the label and normalised path for one special-folder index; existence and writeability
// are left to ProbeFolder.
TSpecialFolder SpecialFolder(int sdt) {
    TSpecialFolder f;
    f.Index = sdt;
    QString path;
    switch (sdt) {
    // Index 0 yields an empty row: no label, no path, not defined.
    case 0:
        return f;
    case 1:
        f.Label = QStringLiteral("Windows Folder");
        path = DiagProbes::WindowsFolder();
        break;
    case 2:
        f.Label = QStringLiteral("TMP Folder");
        path = qEnvironmentVariable("TMP");
        break;
    case 3:
        f.Label = QStringLiteral("TEMP Folder");
        path = qEnvironmentVariable("TEMP");
        break;
    case 4:
        f.Label = QStringLiteral("SYSTEMDRIVE");
        path = qEnvironmentVariable("SYSTEMDRIVE");
        break;
    case 5:
        f.Label = QStringLiteral("VKTEMP Folder");
        path = qEnvironmentVariable("VKTEMP");
        break;
    case 6:
        f.Label = QStringLiteral("VKKEEP Folder");
        path = qEnvironmentVariable("VKKEEP");
        break;
    case 7:
        // Here the label is the path itself, moved to the system drive; the same holds for the two
        // other literal paths below.
        f.Label = path = onSystemDrive(QStringLiteral("C:\\temp"));
        break;
    case 8:
        f.Label = QStringLiteral("VKDIR Folder");
        path = qEnvironmentVariable("VKDIR");
        break;
    case 9:
        f.Label = path = onSystemDrive(QStringLiteral("C:\\VK"));
        break;
    case 10:
        f.Label = QStringLiteral("Current Directory");
        path = QDir::currentPath();
        break;
    case 11:
        f.Label = QStringLiteral("Application Folder");
        path = ExecutableFolder();
        break;
    case 12:
        f.Label = path = onSystemDrive(QStringLiteral("C:\\"));
        break;
    case 13:
        f.Label = QStringLiteral("HOMEPATH Folder");
        path = homeFolder();
        break;
    case 14:
        f.Label = QStringLiteral("User Folder");
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case 15:
        f.Label = QStringLiteral("AppData Folder");
        path = DiagProbes::AppDataFolder();
        break;
    // Any other index shows an error dialog and returns a row with only its Index set.
    default:
        // untranslated: a fault of the program itself
        ShowMessageDialog(QStringLiteral("program error: unexpected case of sdt"), mkError, mbOK,
                          0);
        return f;
    }
    f.Path = NormaliseSpecialPath(path);
    // An unset or blank environment variable gives an empty path, hence Defined false and
    // "UNDEFINED" in the report.
    f.Defined = !f.Path.isEmpty();
    return f;
}

// Existence is checked only for defined folders, and writeability only for existing ones.
void ProbeFolder(TSpecialFolder& folder) {
    folder.Exists = folder.Defined && FolderExists(folder.Path);
    folder.Writeable = false;
    if (!folder.Exists) {
        return;
    }
    // The file name carries the process id, as in "vkdiag_4242.tmp", so two running copies do not
    // pick the same name.
    const QString scratch =
        QDir(folder.Path)
            .filePath(QStringLiteral("vkdiag_%1.tmp").arg(QCoreApplication::applicationPid()));
    QFile file(scratch);
    // NewOnly fails when the file already exists, which leaves Writeable false instead of reusing
    // a file this code did not create; the folder counts as writeable only when the file was both
    // created and removed.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        file.close();
        folder.Writeable = file.remove();
    }
}

QList<TSpecialFolder> SpecialFolders() {
    QList<TSpecialFolder> list;
    // Index 0 is skipped; each index from 1 through SpecialFolderCount is built, probed and
    // appended in order.
    for (int sdt = 1; sdt <= SpecialFolderCount; ++sdt) {
        TSpecialFolder f = SpecialFolder(sdt);
        ProbeFolder(f);
        list << f;
    }
    return list;
}

// --- Executables and the PATH ----------------------------------------------------------

QString ExecutableFlavour(const QString& path) {
    // Labels the file by its first bytes; a missing file or one that cannot be opened is reported
    // before any bytes are read.
    if (!FileExists(path)) {
        return QStringLiteral("not found");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot be read");
    }
    const QByteArray head = file.read(64);
    // The ELF class byte at offset 4 decides the width: 2 gives 64-bit and any other value 32-bit;
    // the size check keeps head[4] inside the bytes that were read.
    if (head.startsWith("\x7f"
                        "ELF") &&
        head.size() > 4) {
        return head[4] == 2 ? QStringLiteral("ELF 64-bit") : QStringLiteral("ELF 32-bit");
    }
    if (head.startsWith("#!")) {
        return QStringLiteral("script");
    }
    // At least 64 bytes are needed to read the 4-byte little-endian offset at 0x3C, which points
    // to the PE signature.
    if (head.startsWith("MZ") && head.size() >= 64) {
        const quint32 peOffset = qFromLittleEndian<quint32>(head.constData() + 0x3C);
        if (file.seek(peOffset)) {
            // Six bytes: the four-byte "PE\0\0" signature followed by the two-byte machine field.
            const QByteArray pe = file.read(6);
            if (pe.size() == 6 && pe.startsWith(QByteArray("PE\0\0", 4))) {
                const quint16 machine = qFromLittleEndian<quint16>(pe.constData() + 4);
                if (machine == 0x14c) {
                    return QStringLiteral("Windows 32-bit");
                }
                // Machine values other than the three tested, and a failed seek or short read,
                // fall through to "unknown format".
                if (machine == 0x8664 || machine == 0xAA64) {
                    return QStringLiteral("Windows 64-bit");
                }
            }
        }
    }
    return QStringLiteral("unknown format");
}

// Returns, in the order given, each folder that holds a file matching fileName, in its shown form.
QStringList FoldersHolding(const QStringList& folders, const QString& fileName) {
    QStringList found;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Name filters compare without regard to case.
        if (!dir.entryList({fileName}, QDir::Files | QDir::Hidden | QDir::System).isEmpty()) {
            found << Shown(folder);
        }
    }
    return found;
}

QStringList PathFolders() {
    QStringList folders;
    // The split uses the platform's list separator, ";" on Windows and ":" elsewhere; empty
    // entries are dropped before trimming, so an entry of only blanks survives as an empty string,
    // which RuntimeLibraryLines skips.
    for (const QString& folder :
         qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        folders << folder.trimmed();
    }
    return folders;
}

// --- Files -------------------------------------------------------------------------------

QStringList FolderFileList(const QString& folder) {
    QStringList lines;
    // Only files are listed, hidden and system ones included, sorted by name.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& file : files) {
        // Each line holds the name padded to 32, a blank, the size right-aligned in 12 characters
        // (1024 gets 8 leading blanks), two blanks and the modification time.
        lines << PadRight(file.fileName(), 32) + QLatin1Char(' ') +
                     QStringLiteral("%1").arg(file.size(), 12) + QStringLiteral("  ") +
                     file.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    }
    // An empty or unreadable folder gives the single line "No files".
    if (lines.isEmpty()) {
        lines << QStringLiteral("No files");
    }
    return lines;
}

QStringList RuntimeLibraryLines() {
    // Places are searched in this order: application folder, current folder, the probed library
    // folders, then each PATH folder.
    QList<QPair<QString, QString>> places;
    places.append({QStringLiteral("Application folder"), ExecutableFolder()});
    places.append({QStringLiteral("Current folder"), QDir::currentPath()});
    places.append(DiagProbes::LibraryFolders());
    for (const QString& folder : PathFolders()) {
        places.append({QStringLiteral("PATH folder"), folder});
    }
    QStringList lines;
    QSet<QString> seen;
    for (const auto& [label, folder] : places) {
        if (folder.isEmpty()) {
            continue;
        }
        for (const QString& name :
             {QStringLiteral("libiomp5md.dll"), QStringLiteral("libiomp5.so")}) {
            for (const QString& hit : FoldersHolding({folder}, name)) {
                const QString line = label + QStringLiteral(": ") + Shown(QDir(hit).filePath(name));
                // Duplicates are judged by the whole line, label included, so a folder that is
                // both the application folder and a PATH folder appears under both labels, while a
                // PATH folder listed twice appears once.
                if (!seen.contains(line)) {
                    seen.insert(line);
                    lines << line;
                }
            }
        }
    }
    // When no place holds either library, a single line says so.
    if (lines.isEmpty()) {
        lines << QStringLiteral("LIBIOMP5MD.DLL not found in the application, current, system or "
                                "PATH folders");
    }
    return lines;
}

// untranslated file: the diagnostics report is read by the maintainers.
#include "diagreport.h"

#include "celltext.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <algorithm>

namespace {

// Prefix for lines listed under a heading line: PATH folders, compiler note lines and the contents
// of configuration files.
const QString Indent = QStringLiteral("    ");

// Gives "s" only for counts above 1, so 0 and 1 both keep the singular: "0 socket", "1 core", "4
// logical CPUs".
QString plural(int count) {
    return count > 1 ? QStringLiteral("s") : QString();
}

// The number comes straight before the label, so the label must start with its own blank, as every
// caller's does: 2048 and " megabytes physical RAM [TotalPhys]" give "2048 megabytes physical RAM
// [TotalPhys]".
QString megabytes(qint64 mb, const char* label) {
    return QString::number(mb) + QLatin1String(label);
}

// Collects the report's lines in order and numbers the sections; writers append through
// operator<<, and the builder reads everything back with lines() at the end.
class TReport {
public:
    // Each section is preceded by a blank line and numbered from 1 in call order, so the first
    // call with "Program and compiler" adds "" and then "SECTION 1: Program and compiler".
    void section(const QString& title) {
        ++FSection;
        FLines << QString() << QStringLiteral("SECTION %1: %2").arg(FSection).arg(title);
    }
    TReport& operator<<(const QString& line) {
        FLines << line;
        return *this;
    }
    // Appends each string of the list as its own report line; an empty list adds nothing.
    TReport& operator<<(const QStringList& lines) {
        FLines << lines;
        return *this;
    }
    QStringList lines() const { return FLines; }

private:
    // Number of the last section started; it is 0 before the first call to section.
    int FSection = 0;
    QStringList FLines;
};

// Writes the program's identity, help file, build and working folders; the three folder labels are
// padded to 23 characters and followed by a tab so that the paths line up.
void programSection(TReport& r, const TDiagFacts& f) {
    r << QStringLiteral("Program: ") + f.ProgramName;
    r << ProductVersionText(f.Version);
    // The path as it is, as in the about box: in lower case it could name a
    // file that does not exist.
    r << QStringLiteral("File: ") + f.ExePath +
             QStringLiteral(" (%1-bit, %2)")
                 .arg(f.ExeBits)
                 .arg(f.LargeAddressAware ? QStringLiteral("large address aware")
                                          : QStringLiteral("not large address aware"));
    r << QStringLiteral("Help File: ") + f.HelpFile +
             (f.HelpFileExists ? QStringLiteral(" [exists]") : QStringLiteral(" [not found]"));
    // The build lines are added unchanged, one report line each.
    r << f.BuildLines;
    // "Program Keep Dir:" has 17 characters, so PadRight adds 6 blanks before the tab.
    r << PadRight(QStringLiteral("Program Keep Dir:"), 23) + QLatin1Char('\t') + f.KeepDir;
    r << PadRight(QStringLiteral("Program Ini Name:"), 23) + QLatin1Char('\t') + f.IniName;
    r << PadRight(QStringLiteral("Program Temp Dir:"), 23) + QLatin1Char('\t') + f.TempDir;
    // The two warnings are checked independently: a temp folder path of 45 characters that
    // contains a blank produces both warning lines.
    if (f.TempDir.size() > 40) {
        r << QStringLiteral("**** WARNING **** Temp Dir is longer than 40 characters");
    }
    if (f.TempDir.contains(QLatin1Char(' '))) {
        r << QStringLiteral("**** WARNING **** Temp Dir contains a blank");
    }
}

void systemSection(TReport& r, const TDiagFacts& f) {
    r << QStringLiteral("Command Line: ") + f.CommandLine;
    r << QStringLiteral("Operating System: ") + f.SystemVersion;
    // A program with fewer bits than the system, such as 32 on 64, is reported without "(native)";
    // equal bits, or more, take the "(native)" line.
    if (f.ProgramBits < f.SystemBits) {
        r << QStringLiteral("Program runs as a %1-bit process on a %2-bit system")
                 .arg(f.ProgramBits)
                 .arg(f.SystemBits);
    } else {
        r << QStringLiteral("Program runs as a %1-bit process on a %2-bit system (native)")
                 .arg(f.ProgramBits)
                 .arg(f.SystemBits);
    }
    // The Wine line appears only when a version was detected; an empty string means none.
    if (!f.WineVersion.isEmpty()) {
        r << QStringLiteral("Running under Wine Version ") + f.WineVersion;
    }
    r << megabytes(f.TotalPhysMB, " megabytes physical RAM [TotalPhys]");
    r << megabytes(f.AvailPhysMB, " megabytes free RAM [AvailPhys]");
    r << megabytes(f.TotalVirtualMB, " megabytes address space [TotalVirtual]");
    r << megabytes(f.AvailVirtualMB, " megabytes free address space [AvailVirtual]");
    r << QStringLiteral("Memory Used [working set]: %1 MB").arg(f.WorkingSetMB);
    // The sum is in megabytes because both parts are: a working set of 300 and 1700 free address
    // space give "2000 MB".
    r << QStringLiteral("Memory [WorkingSet + AvailVirtual]: %1 MB")
             .arg(f.WorkingSetMB + f.AvailVirtualMB);
    r << QStringLiteral("Heap Used: %1 Kb").arg(f.HeapUsedKB);
    r << QStringLiteral("Heap Unused: %1 Kb").arg(f.HeapUnusedKB);
    r << QStringLiteral("Processor: ") + f.Processor;
    r << ProcessorCountLine(f.SystemName, f.Sockets, f.Cores, f.LogicalCpus);
    r << QStringLiteral("User name: ") + f.UserName;
    r << (f.IsAdmin ? QStringLiteral("User has Administrator rights")
                    : QStringLiteral("User does NOT have Administrator rights"));
    r << f.ComspecLines;
    r << QStringLiteral("Running batch file from temp dir: ") + f.BatchResult;
}

// Writes screen, language, code page, font and decimal separator facts, then one line for each
// monitor.
void appearanceSection(TReport& r, const TDiagFacts& f) {
    r << QStringLiteral("Screen DPI: %1").arg(f.ScreenDpi);
    r << QStringLiteral("Screen size: %1x%2 pixels").arg(f.ScreenWidth).arg(f.ScreenHeight);
    r << QStringLiteral("Locale language: ") + f.LocaleLanguage;
    r << QStringLiteral("Program language: ") + f.ProgramLanguage;
    r << QStringLiteral("GetACP codepage: ") + f.AnsiCodePage;
    r << QStringLiteral("GetOemCP codepage: ") + f.OemCodePage;
    r << QStringLiteral("System menufont: ") + f.MenuFontName +
             QStringLiteral("  size: %1").arg(f.MenuFontSize) +
             (f.MenuFontFixed ? QStringLiteral(" (fixed width)")
                              : QStringLiteral(" (variable width)"));
    r << QStringLiteral("VARNOK default font: ") + f.UIFont;
    r << QStringLiteral("VARNOK default monospace font: ") + f.FixedFont;
    r << QStringLiteral("Default system monospace font: ") + f.SystemMonoFont;
    // The system name leads the line, for example "Linux Locale decimal separator: ,".
    r << f.SystemName + QStringLiteral(" Locale decimal separator: ") + f.LocaleDecimal;
    r << QStringLiteral("Program decimal separator: ") + f.ProgramDecimal;
    r << f.HiddenExtensions;
    // Monitors are numbered from 1 in list order; with an empty list only the count line, showing
    // 0, is written.
    r << QStringLiteral("No of monitors detected: %1").arg(f.Monitors.size());
    for (int k = 0; k < f.Monitors.size(); ++k) {
        const TMonitorFact& m = f.Monitors[k];
        r << QStringLiteral("Monitor %1 Width %2 Height %3 Top %4 Left %5")
                     .arg(k + 1)
                     .arg(m.Width)
                     .arg(m.Height)
                     .arg(m.Top)
                     .arg(m.Left) +
                 (m.Primary ? QStringLiteral(" (primary monitor)")
                            : QStringLiteral(" (not the primary monitor)"));
    }
}

// Writes one line per extension, with the extension and its association separated by a tab; an
// empty association is written as "No file association", and an empty list leaves the section with
// only its heading.
void associationSection(TReport& r, const TDiagFacts& f) {
    for (const auto& [extension, association] : f.Associations) {
        r << extension + QLatin1Char('\t') +
                 (association.isEmpty() ? QStringLiteral("No file association") : association);
    }
}

// Without a suite folder, only the "Cannot locate" line and the sparse line are written; otherwise
// the folder, each program's build, the compiler note and the configuration files follow.
void suiteSection(TReport& r, const TDiagFacts& f) {
    if (f.SuiteFolder.isEmpty()) {
        r << QStringLiteral("Cannot locate VARNOK folder");
    } else {
        r << QStringLiteral("VARNOK folder: ") + f.SuiteFolder;
        // The first program that was found; each later found program is compared with it, not with
        // its neighbour.
        const TProgramFlavour* first = nullptr;
        for (const TProgramFlavour& p : f.Flavours) {
            r << p.FileName + QStringLiteral(": ") + p.Flavour;
        }
        // Missing programs are skipped, and one warning is written for each found program whose
        // build differs from the first found one: with A "ELF 64-bit", B not found and C "ELF
        // 32-bit", a single warning names A and C.
        for (const TProgramFlavour& p : f.Flavours) {
            if (!p.Found) {
                continue;
            }
            if (first == nullptr) {
                first = &p;
            } else if (p.Flavour != first->Flavour) {
                r << QStringLiteral("**** WARNING **** VARNOK programs of different builds: ") +
                         first->FileName + QStringLiteral(" is ") + first->Flavour +
                         QStringLiteral(", ") + p.FileName + QStringLiteral(" is ") + p.Flavour;
            }
        }
    }
    // This line is written whether or not the suite folder was found, which is why the early
    // return comes after it.
    r << f.UseSparseLine;
    if (f.SuiteFolder.isEmpty()) {
        return;
    }
    if (f.CompilerNote.isEmpty()) {
        r << QStringLiteral("No compiler note file ") + f.CompilerNoteFile;
    } else {
        r << QStringLiteral("Compiler note file ") + f.CompilerNoteFile + QLatin1Char(':');
        for (const QString& line : f.CompilerNote) {
            r << Indent + line;
        }
    }
    // The message stands in for the loop below, which then writes nothing.
    if (f.CompilerConfigs.isEmpty()) {
        r << QStringLiteral("No compiler configuration files");
    }
    // Each configuration file gets a heading line ending with a colon, with its contents indented
    // below it.
    for (const auto& [file, contents] : f.CompilerConfigs) {
        r << QStringLiteral("Compiler configuration file ") + file + QLatin1Char(':');
        for (const QString& line : contents) {
            r << Indent + line;
        }
    }
}

// Lists the PATH folders indented, then one line for each searched file: its folders joined with
// "; " in PATH order, or "not found on PATH".
void pathSection(TReport& r, const TDiagFacts& f) {
    r << QStringLiteral("Current path is:");
    for (const QString& folder : f.PathFolders) {
        r << Indent + folder;
    }
    for (const TPathHit& hit : f.PathHits) {
        r << hit.FileName + QStringLiteral(": ") +
                 (hit.Folders.isEmpty()
                      ? QStringLiteral("not found on PATH")
                      : QStringLiteral("found in ") + hit.Folders.join(QStringLiteral("; ")));
    }
}

// Writes one line for each distinct process name; when the process list could not be read, the
// section holds only the failure line.
void processSection(TReport& r, const TDiagFacts& f) {
    if (!f.ProcessesOk) {
        r << QStringLiteral("RunningProcessesList failed");
        return;
    }
    QStringList names = f.Processes;
    // Names are ordered case-insensitively, with ties broken by a case-sensitive compare, so
    // identical names end up next to each other: "svc", "Svc", "svc" sort to "Svc", "svc", "svc".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // std::unique compares with ==, so it removes only exact repeats: the example keeps "Svc" and
    // one "svc".
    names.erase(std::unique(names.begin(), names.end()), names.end());
    r << names;
}

// Writes the application folder listing and a blank line, then the suite folder's files unless no
// suite folder was found or it is the application folder.
void filesSection(TReport& r, const TDiagFacts& f) {
    r << f.AppFiles;
    r << QString();
    if (f.SuiteFolder.isEmpty()) {
        r << QStringLiteral("Cannot locate any VARNOK folder");
    } else if (f.SuiteFolder == f.AppFolder) {
        r << QStringLiteral("Files in VARNOK folder  ") + f.SuiteFolder;
        r << QStringLiteral("The VARNOK folder is the application folder: see the list above");
    } else {
        r << QStringLiteral("Files in VARNOK folder  ") + f.SuiteFolder;
        r << f.SuiteFiles;
    }
}

// On failure the error text replaces the report contents; on success, clamping at 0 keeps a report
// of fewer than two lines from giving a negative length, so a one-line report gives mid(0, 0), an
// empty list.
void praxelSection(TReport& r, const TDiagFacts& f) {
    if (!f.PraxelOk) {
        r << QStringLiteral("Error making PRAXEL RPT file:") << f.PraxelError;
        return;
    }
    // The report ends with two closing lines of its own that say nothing.
    r << f.PraxelReport.mid(0, std::max<qsizetype>(0, f.PraxelReport.size() - 2));
}

} // namespace

// Parses the build macro WINVELMAR_DATE as an ISO date and formats it with the C locale, so the
// month abbreviation is English whatever the user's locale.
QString ProgramDate() {
    const QDate date = QDate::fromString(QStringLiteral(WINVELMAR_DATE), Qt::ISODate);
    return QLocale::c().toString(date, QStringLiteral("d/MMM/yyyy"));
}

QString ProductVersionText(double version, bool translated) {
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; the actual lookup happens
    // below, in the "TxrAboutBox" context, and only when translated is true.
    constexpr const char* line = QT_TRANSLATE_NOOP("TxrAboutBox", "Version %1,  %2");
    const QString pattern =
        translated ? QCoreApplication::translate("TxrAboutBox", line) : QString::fromLatin1(line);
    // A single arg call with two arguments fills %1 and %2 in one pass, so a "%" inside the
    // inserted text is never taken for a placeholder.
    return pattern.arg(kv::FormatReal(version, 0, 2), ProgramDate());
}

// Day and month names come from the default locale, while the AM/PM marker is always English.
QString DiagDateLine(const QDateTime& when) {
    const QLocale locale;
    const QDate d = when.date();
    const QTime t = when.time();
    // Converts to a 12-hour clock: hour 0 gives 12 (AM), 12 gives 12 (PM), 15 gives 3 (PM).
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    // Minutes are padded to two digits, so 15:07 gives "3:07 PM".
    return QStringLiteral("%1, %2 %3, %4, %5:%6 %7")
        .arg(locale.dayName(d.dayOfWeek(), QLocale::LongFormat))
        .arg(locale.monthName(d.month(), QLocale::LongFormat))
        .arg(d.day())
        .arg(d.year())
        .arg(hour12)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// Each count gets its own suffix through plural, so a count of 0 keeps the singular noun.
QString ProcessorCountLine(const QString& systemName, int sockets, int cores, int logicalCpus) {
    return QStringLiteral("%1 detected %2 socket%3 with %4 core%5 and %6 logical CPU%7")
        .arg(systemName)
        .arg(sockets)
        .arg(plural(sockets))
        .arg(cores)
        .arg(plural(cores))
        .arg(logicalCpus)
        .arg(plural(logicalCpus));
}

// Never truncates: text at or beyond width is returned as it is, so a width of 0 or below leaves
// any text unchanged.
QString PadRight(const QString& text, int width) {
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

// The checks run in the order Defined, then Exists, so an undefined folder never reports existence
// and a missing folder never reports writeability.
QString SpecialFolderLine(const TSpecialFolder& folder) {
    const QString label = PadRight(folder.Label, 16) + QLatin1Char('\t');
    if (!folder.Defined) {
        return label + QStringLiteral("UNDEFINED");
    }
    QString line = label + PadRight(folder.Path, 17) + QLatin1Char('\t');
    if (!folder.Exists) {
        return line + QStringLiteral("  NonExistent");
    }
    return line + QStringLiteral("  Exists,") +
           (folder.Writeable ? QStringLiteral(" Writeable") : QStringLiteral(" Non-Writeable"));
}

QString ShownEnvironmentEntry(const QString& entry) {
    // The name ends at the first "=" after its first character (a name of
    // Windows' own may begin with one).
    const qsizetype eq = entry.indexOf(QLatin1Char('='), 1);
    // An entry with no "=" after its first character, such as "PATHLESS" or "=X", is returned
    // unchanged.
    if (eq < 0) {
        return entry;
    }
    static const QLatin1String secretWords[] = {
        QLatin1String("TOKEN"),  QLatin1String("SECRET"), QLatin1String("PASSWORD"),
        QLatin1String("PASSWD"), QLatin1String("KEY"),    QLatin1String("CREDENTIAL")};
    // Only the name before the "=" is searched, so a secret word inside a value does not cause
    // hiding.
    const QStringView name = QStringView(entry).left(eq);
    for (const QLatin1String word : secretWords) {
        // Matching is by substring, so "MONKEY=1" or "KEYBOARD_LAYOUT=us" is hidden as well, and
        // "API_KEY=abc" becomes "API_KEY=(hidden)".
        if (name.contains(word, Qt::CaseInsensitive)) {
            return entry.left(eq + 1) + QStringLiteral("(hidden)");
        }
    }
    return entry;
}

// The 14 titles must stay in the same order as the writers in BuildDiagReport, which pairs the two
// by index.
QStringList DiagSectionTitles(const TDiagFacts& f) {
    return {QStringLiteral("Program and compiler"),
            QStringLiteral("Operating system, hardware, session"),
            QStringLiteral("Appearance"),
            QStringLiteral("File Associations"),
            QStringLiteral("VARNOK Installation"),
            QStringLiteral("Path"),
            QStringLiteral("Special Folders:"),
            QStringLiteral("Registry Settings"),
            QStringLiteral("Complete Contents of Environment"),
            QStringLiteral("INI file"),
            QStringLiteral("Running Processes"),
            QStringLiteral("Files in application folder  ") + f.AppFolder,
            QStringLiteral("Location of LIBIOMP5MD.DLL"),
            QStringLiteral("Contents of RPT file from PRAXEL: ") + f.PraxelReportFile};
}

// Writes the date line first, then, for each index, the section header from DiagSectionTitles
// followed by that section's writer.
QStringList BuildDiagReport(const TDiagFacts& f) {
    const QStringList titles = DiagSectionTitles(f);
    TReport r;
    r << DiagDateLine(f.Now);
    using Writer = void (*)(TReport&, const TDiagFacts&);
    // Sections without a helper of their own are written by capture-free lambdas, which convert to
    // the plain function-pointer type Writer.
    const Writer writers[] = {
        programSection,
        systemSection,
        appearanceSection,
        associationSection,
        suiteSection,
        pathSection,
        [](TReport& rep, const TDiagFacts& facts) {
            for (const TSpecialFolder& folder : facts.SpecialFolders) {
                rep << SpecialFolderLine(folder);
            }
        },
        [](TReport& rep, const TDiagFacts& facts) { rep << facts.RegistryLines; },
        [](TReport& rep, const TDiagFacts& facts) {
            for (const QString& entry : facts.Environment) {
                rep << ShownEnvironmentEntry(entry);
            }
        },
        [](TReport& rep, const TDiagFacts&) { rep << QStringLiteral("No INI file"); },
        processSection,
        filesSection,
        [](TReport& rep, const TDiagFacts& facts) { rep << facts.RuntimeLibraryLines; },
        praxelSection,
    };
    // The assertion ties the number of writers to the loop bound; the title list, also 14 long, is
    // not checked by it.
    static_assert(std::size(writers) == 14);
    // The header comes before the writer, so each section starts with its numbered title even when
    // its writer adds nothing.
    for (int i = 0; i < 14; ++i) {
        r.section(titles[i]);
        writers[i](r, f);
    }
    return r.lines();
}

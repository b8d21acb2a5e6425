// untranslated file: the command line is read and answered before a
// translation is chosen (and --help makes the manual page).
#include "commandline.h"

#include "language.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

namespace {

// The exit status ReadProgramCommandLine returns for a command line that cannot be used.
constexpr int ExitUsage = 64;

// A new parser is built on each call, so ParseCommandLine and CommandLineHelpText always see the
// same options.
std::unique_ptr<QCommandLineParser> makeParser() {
    auto parser = std::make_unique<QCommandLineParser>();
    parser->setApplicationDescription(
        QStringLiteral("WinVELMAR solves KV, a miniature computable general equilibrium model, "
                       "for teaching."));
    // A single dash before a word reads as a long option, so "-language es" means the same as
    // "--language es".
    parser->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The toolkit's own options (--help-all) need an application object.
    parser->addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                         QStringLiteral("Displays help on commandline options.")));
    parser->addVersionOption();
    parser->addOption(QCommandLineOption(
        QStringLiteral("language"),
        QStringLiteral("The language of the program's texts, for example es (Spanish) or en "
                       "(English); by default the system's. A language without a translation "
                       "is English."),
        QStringLiteral("CODE")));
    // The parser itself accepts any number of files; ParseCommandLine refuses more than one.
    parser->addPositionalArgument(QStringLiteral("file"),
                                  QStringLiteral("An experiment file to open."),
                                  QStringLiteral("[FILE]"));
    return parser;
}

// Holds the command line that ReadProgramCommandLine parsed, for ProgramCommandLine to return
// later.
TCommandLine& programCommandLine() {
    static TCommandLine commandLine;
    return commandLine;
}

// The text is converted to the local 8-bit encoding and flushed at once, so it is out before the
// program exits.
void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine result;
    const auto parser = makeParser();
    const bool parsed = parser->parse(arguments);
    result.Help = parser->isSet(QStringLiteral("help"));
    result.Version = parser->isSet(QStringLiteral("version"));
    const QStringList files = parser->positionalArguments();
    // The language value is kept only when parsing succeeded.
    if (parsed) {
        result.Language = parser->value(QStringLiteral("language"));
    }
    // Only the first problem found is reported, in this order: a parse error, a bad language code,
    // more than one file, an empty file name. For example, the arguments "prog a b" give "Only one
    // file can be opened, got 2: a b".
    if (!parsed) {
        result.Error = parser->errorText();
    } else if (parser->isSet(QStringLiteral("language")) && !IsLanguageCode(result.Language)) {
        result.Error = QStringLiteral("Not a language code: '%1' (for example es or es_AR)")
                           .arg(result.Language);
        // A refused code is cleared, so Language is never left holding an invalid value.
        result.Language.clear();
    } else if (files.size() > 1) {
        result.Error = QStringLiteral("Only one file can be opened, got %1: %2")
                           .arg(files.size())
                           .arg(files.join(QLatin1Char(' ')));
    } else if (files.size() == 1) {
        if (files.first().isEmpty()) {
            result.Error = QStringLiteral("The file name is empty.");
        } else {
            result.FileName = files.first();
        }
    }
    return result;
}

QString CommandLineHelpText() {
    // Without an application object the parser calls the program
    // "<executable_name>"; with one, by the path it was started from.
    QString text = makeParser()->helpText();
    // indexOf returns -1 when " [options]" is absent, and then the text is left as it is.
    const qsizetype end = text.indexOf(QStringLiteral(" [options]"));
    if (text.startsWith(QStringLiteral("Usage: ")) && end > 0) {
        // Replaces everything between "Usage: " (7 characters) and " [options]" with the program's
        // name.
        text.replace(7, end - 7, QStringLiteral("WinVELMAR"));
    }
    return text;
}

QString ProgramVersionText() {
    return QStringLiteral("WinVELMAR " WINVELMAR_VERSION "\n" WINVELMAR_LICENCE "\n");
}

// Runs before any application object exists, so the arguments come from argv directly. Parse
// errors are not reported here; ReadProgramCommandLine reports them later. When both --help and
// --version are given, only the help text is printed.
std::optional<int> AnswerInfoOptions(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const TCommandLine commandLine = ParseCommandLine(arguments);
    if (!commandLine.Help && !commandLine.Version) {
        return std::nullopt;
    }
    print(stdout, commandLine.Help ? CommandLineHelpText() : ProgramVersionText());
    return 0;
}

std::optional<int> ReadProgramCommandLine() {
    // Needs the application object, because QCoreApplication::arguments reads the arguments from
    // it.
    programCommandLine() = ParseCommandLine(QCoreApplication::arguments());
    const TCommandLine& commandLine = programCommandLine();
    if (commandLine.Error.isEmpty()) {
        return std::nullopt;
    }
    print(stderr, QStringLiteral("WinVELMAR: %1\nTry 'WinVELMAR --help' for more information.\n")
                      .arg(commandLine.Error));
    return ExitUsage;
}

const TCommandLine& ProgramCommandLine() {
    return programCommandLine();
}

/*
 * Chooses and installs the program's translation. The languages asked for come from the command
 * line, the per-user setting or the system, and ChooseTranslation matches them against the
 * winvelmar_<code>.qm files found in the translations folder. InstallTranslation loads that file
 * and, only when it loads, Qt's qtbase and qt_help files of the same code. The installed
 * translators and their code live in one function-local static, so each install first removes and
 * frees the previous set, and ProgramLanguage reads the code from it.
 */
#include "language.h"

#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>
#include <memory>

namespace {

// Translation files are this prefix, the code, then ".qm".
const QString ProgramPrefix = QStringLiteral("winvelmar_");

// The translators installed now, and the code they are for.
struct TInstalled {
    std::unique_ptr<QTranslator> Program;
    std::unique_ptr<QTranslator> QtBase;
    std::unique_ptr<QTranslator> QtHelp;
    QString Code;
};

TInstalled& installed() {
    // Lives until the program ends; a translator stays installed while it is owned here.
    static TInstalled state;
    return state;
}

// "es_ES.UTF-8@euro" and "es-ES" as "es_ES".
QString normalised(const QString& code) {
    QString n = code.trimmed();
    // Cuts at '@', then at '.': "es_ES.UTF-8@euro" becomes "es_ES.UTF-8", then "es_ES"; '-' then
    // becomes '_', so "pt-BR" gives "pt_BR".
    n = n.left(n.indexOf(QLatin1Char('@')) < 0 ? n.size() : n.indexOf(QLatin1Char('@')));
    n = n.left(n.indexOf(QLatin1Char('.')) < 0 ? n.size() : n.indexOf(QLatin1Char('.')));
    n.replace(QLatin1Char('-'), QLatin1Char('_'));
    return n;
}

bool isEnglish(const QString& code) {
    // "C" and "POSIX" must match exactly; the language part is compared ignoring case, so "EN_us"
    // counts as English.
    return code == QLatin1String("C") || code == QLatin1String("POSIX") ||
           code.section(QLatin1Char('_'), 0, 0).compare(QLatin1String("en"), Qt::CaseInsensitive) ==
               0;
}

// The code as the available translations spell it; empty when there is none.
QString findAvailable(const QString& code, const QStringList& available) {
    for (const QString& a : available) {
        // Compared ignoring case but returned as the available list spells it, so a file name is
        // loaded as written: asked "es_ar" finds "es_AR".
        if (a.compare(code, Qt::CaseInsensitive) == 0) {
            return a;
        }
    }
    return {};
}

std::unique_ptr<QTranslator> loaded(const QString& name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    // On failure nothing is installed and null is returned; on success the translator is installed
    // before ownership passes to the caller, who must remove it before destroying it.
    if (!translator->load(name, folder)) {
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

bool IsLanguageCode(const QString& code) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})*(\\.[A-Za-z0-9-]{1,20})?(@[A-Za-z0-9]{1,20})?")));
    // Anchored: the whole string must match, so "es_AR.UTF-8@euro" passes and "english" (seven
    // letters, no separator) does not.
    return pattern.match(code).hasMatch();
}

QStringList LanguagesFromEnvironment(const QString& language, const QString& lcAll,
                                     const QString& lcMessages, const QString& lang) {
    QString messages;
    // The first set variable of LC_ALL, LC_MESSAGES and LANG decides; with it "C" or "POSIX",
    // LANGUAGE is ignored: LANG=C with LANGUAGE=es gives {"C"}, which ChooseTranslation reads as
    // English.
    for (const QString& value : {lcAll, lcMessages, lang}) {
        if (!value.isEmpty()) {
            messages = value;
            break;
        }
    }
    const QString base = normalised(messages);
    if (messages.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX")) {
        return {QStringLiteral("C")};
    }
    QStringList languages;
    for (const QString& part : language.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        languages << part;
    }
    if (languages.isEmpty()) {
        languages << messages;
    }
    return languages;
}

QStringList SystemLanguages() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return LanguagesFromEnvironment(
        qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
        qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
#else
    return QLocale::system().uiLanguages();
#endif
}

QStringList AskedLanguages(const QString& commandLine, const QString& setting,
                           const QStringList& system) {
    if (!commandLine.isEmpty()) {
        return {commandLine};
    }
    // A setting that is empty or not a language code falls through to the system's languages; the
    // command line is taken without this check.
    if (IsLanguageCode(setting)) {
        return {setting};
    }
    return system;
}

QString ChooseTranslation(const QStringList& asked, const QStringList& available) {
    for (const QString& language : asked) {
        const QString code = normalised(language);
        if (code.isEmpty()) {
            continue;
        }
        // English ends the search even when a later entry has a translation: {"en_US", "es"} gives
        // English.
        if (isEnglish(code)) {
            return {};
        }
        if (const QString exact = findAvailable(code, available); !exact.isEmpty()) {
            return exact;
        }
        // Falls back on the language part: "es_ES" with only "es" available gives "es".
        if (const QString part = findAvailable(code.section(QLatin1Char('_'), 0, 0), available);
            !part.isEmpty()) {
            return part;
        }
    }
    return {};
}

QString TranslationsFolder() {
    return QDir(ProgramDataFolder()).filePath(QStringLiteral("translations"));
}

QStringList AvailableTranslations(const QString& folder) {
    QStringList codes;
    const QStringList files =
        QDir(folder).entryList({ProgramPrefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Strips the prefix and the 3 characters of ".qm": "winvelmar_es_AR.qm" gives "es_AR"; the
        // list is in file-name order.
        codes << file.mid(ProgramPrefix.size(), file.size() - ProgramPrefix.size() - 3);
    }
    return codes;
}

QString LanguageSetting() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("VARNOK"), QStringLiteral("WinVELMAR"));
    return settings.value(QStringLiteral("Language")).toString().trimmed();
}

QString InstallProgramTranslations(const QString& commandLine, const QString& folder) {
    const QStringList asked = AskedLanguages(commandLine, LanguageSetting(), SystemLanguages());
    return InstallTranslation(ChooseTranslation(asked, AvailableTranslations(folder)), folder);
}

QString InstallTranslation(const QString& code, const QString& folder) {
    TInstalled& now = installed();
    // The previous translators are removed from the application before the reset below destroys
    // them.
    for (const auto* t : {&now.Program, &now.QtBase, &now.QtHelp}) {
        if (*t) {
            QCoreApplication::removeTranslator(t->get());
        }
    }
    // Clears the code as well, so an empty code or a failed load leaves the program in English.
    now = TInstalled{};
    if (code.isEmpty()) {
        return {};
    }
    now.Program = loaded(ProgramPrefix + code, folder);
    // Without the program's own translation, Qt's are not loaded either.
    if (!now.Program) {
        return {};
    }
    now.Code = code;
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's files are optional; a missing one leaves a null pointer and the program's translation
    // still counts.
    now.QtBase = loaded(QStringLiteral("qtbase_") + code, qtFolder);
    now.QtHelp = loaded(QStringLiteral("qt_help_") + code, qtFolder);
    return code;
}

QString ProgramLanguage() {
    return installed().Code;
}

QString ProgramLanguageName() {
    // Each translation names its own language.
    return QCoreApplication::translate("Language", "English",
                                       "the name of this translation's language, in it");
}

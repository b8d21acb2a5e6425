// The language of the program's texts: chosen at start from the command line
// (--language CODE), else the per-user setting "Language", else the system's
// (LANGUAGE, else LC_ALL, LC_MESSAGES or LANG); a language without a
// translation falls back to English, the language of the source texts.
//
// The program's translations are winvelmar_<code>.qm in the "translations"
// folder of the program's data folder (beside the executable in the build
// tree, share/winvelmar/translations when installed); Qt's own translations
// of its standard dialogs (qtbase_<code>.qm, qt_help_<code>.qm) come from
// Qt's translations folder.
#pragma once

#include <QString>
#include <QStringList>

// Whether code is a language code as the command line and the setting take
// it: "es", "es_AR", "pt-BR", "sr_RS@latin" (an encoding such as ".UTF-8" is
// allowed and ignored).
bool IsLanguageCode(const QString& code);

// The system's languages in order of preference, as gettext reads them:
// LANGUAGE (a colon-separated list) unless the locale of messages is "C" or
// "POSIX", else the first of LC_ALL, LC_MESSAGES and LANG that is set.
QStringList LanguagesFromEnvironment(const QString& language, const QString& lcAll,
                                     const QString& lcMessages, const QString& lang);
// The running system's languages (the environment here, the system's
// preferred languages on Windows and macOS).
QStringList SystemLanguages();

// The languages asked for, in order: the command line's alone when given,
// else the setting's when it is a language code, else the system's.
QStringList AskedLanguages(const QString& commandLine, const QString& setting,
                           const QStringList& system);

// The translation to load for the languages asked for, among the codes of
// the available translations ("es", "es_AR", ...): the first language asked
// for that is English ("en", "C", "POSIX") or has a translation, matched
// exactly and then by its language part ("es_ES.UTF-8" takes "es"). Empty
// for English, also when no language asked for has a translation.
QString ChooseTranslation(const QStringList& asked, const QStringList& available);

// The folder of the program's translations, and the codes of the
// translations in it.
QString TranslationsFolder();
QStringList AvailableTranslations(const QString& folder);

// The per-user setting "Language" (VARNOK/WinVELMAR settings); empty when
// not set.
QString LanguageSetting();

// Chooses the language (commandLine: the --language option, empty when not
// given) and installs its translations in the application: the program's
// from folder, and Qt's for its standard dialogs (missing ones are skipped).
// Returns the code in use, empty for English.
QString InstallProgramTranslations(const QString& commandLine,
                                   const QString& folder = TranslationsFolder());
// The same for a given code (tests; "" removes the translations); the
// program's translation is looked for in folder.
QString InstallTranslation(const QString& code, const QString& folder);

// The code of the translation in use, empty for English.
QString ProgramLanguage();
// The name of the language in use, in that language: "English", "español"
// (the translation of "English" in the context "Language").
QString ProgramLanguageName();

// The choice of the program's language: which codes the command line and the
// setting take, the system's languages as gettext reads them, the order of
// the sources, and the translation chosen among those available.
#include "language.h"

#include <gtest/gtest.h>

namespace {

std::string Str(const QString& s) {
    return s.toStdString();
}

TEST(Language, CodesTakenFromTheCommandLineAndTheSetting) {
    for (const char* good : {"es", "es_AR", "pt-BR", "sr_RS@latin", "es_ES.UTF-8", "ast", "EN"}) {
        EXPECT_TRUE(IsLanguageCode(QString::fromLatin1(good))) << good;
    }
    for (const char* bad : {"", "e", "español", "../es", "es/x", "es es", "es_", "-es", "1234",
                            "es\n", "es.UTF-8/../../x"}) {
        EXPECT_FALSE(IsLanguageCode(QString::fromUtf8(bad))) << bad;
    }
}

TEST(Language, TheSystemsLanguagesAsGettextReadsThem) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        QStringList expected;
    };
    const Case cases[] = {
        {"", "", "", "es_ES.UTF-8", {"es_ES.UTF-8"}},
        {"", "", "de_DE.UTF-8", "es_ES.UTF-8", {"de_DE.UTF-8"}},
        {"", "fr_FR", "de_DE", "es_ES", {"fr_FR"}},
        {"pt_BR:es", "", "", "en_US.UTF-8", {"pt_BR", "es"}},
        // LANGUAGE counts only when the locale of messages is not C.
        {"es", "", "", "C", {"C"}},
        {"es", "", "", "", {"C"}},
        {"es", "C.UTF-8", "", "de_DE", {"C"}},
        {"", "", "", "POSIX", {"C"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguagesFromEnvironment(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << c.language << "|" << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    }
}

TEST(Language, TheCommandLineThenTheSettingThenTheSystem) {
    const QStringList system{"de_DE.UTF-8"};
    EXPECT_EQ(AskedLanguages("es", "fr", system), QStringList{"es"});
    EXPECT_EQ(AskedLanguages("", "fr", system), QStringList{"fr"});
    EXPECT_EQ(AskedLanguages("", "", system), system);
    // A setting that is not a language code is not used.
    EXPECT_EQ(AskedLanguages("", "../../etc", system), system);
}

TEST(Language, TheTranslationChosenFallsBackToEnglish) {
    const QStringList available{"es", "pt_BR"};
    struct Case {
        QStringList asked;
        const char* chosen;
    };
    const Case cases[] = {
        {{"es_ES.UTF-8"}, "es"},
        {{"es-AR"}, "es"},
        {{"ES"}, "es"},
        {{"pt_BR"}, "pt_BR"},
        {{"pt_PT"}, ""},       // no Portuguese of Portugal, and no "pt"
        {{"de_DE"}, ""},       // no translation: English
        {{"C"}, ""},           // the C locale is English
        {{"en_GB", "es"}, ""}, // English first
        {{"fr", "es"}, "es"},  // the first language that has a translation
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(ChooseTranslation(c.asked, available)), c.chosen)
            << Str(c.asked.join(QLatin1Char(':')));
    }
}

} // namespace

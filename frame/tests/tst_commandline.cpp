// WinVELMAR's command line: --help, --version, --language and one optional file.
#include "commandline.h"

#include <QtTest>

// Data-driven QtTest cases that pass argument lists to ParseCommandLine and check the TCommandLine
// fields it fills, along with the help and version texts and the running program's own command
// line.
class TstCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error"); // part of the message; empty: none
        QTest::newRow("nothing") << QStringList{} << false << false << ""
                                 << "";
        QTest::newRow("file") << QStringList{"lab 3.kvx"} << false << false << "lab 3.kvx"
                              << "";
        // Once "--" appears, a later argument is taken as the file even when it starts with a
        // dash.
        QTest::newRow("file after --")
            << QStringList{"--", "-odd.kvx"} << false << false << "-odd.kvx"
            << "";
        QTest::newRow("--version") << QStringList{"--version"} << false << true << ""
                                   << "";
        QTest::newRow("-v") << QStringList{"-v"} << false << true << ""
                            << "";
        QTest::newRow("--help") << QStringList{"--help"} << true << false << ""
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << true << false << ""
                            << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << false << false << ""
                                        << "bogus";
        // The toolkit's -platform option is reported as unknown, yet the --version that follows
        // still sets Version, so parsing goes on after an unknown option.
        QTest::newRow("a toolkit option is unknown here")
            << QStringList{"-platform", "offscreen", "--version"} << false << true << ""
            << "platform";
        // With a second file, FileName stays empty and the error is the only result.
        QTest::newRow("two files") << QStringList{"a.kvx", "b.kvx"} << false << false << ""
                                   << "Only one file";
        QTest::newRow("empty file name") << QStringList{""} << false << false << ""
                                         << "file name is empty";
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(bool, help);
        QFETCH(bool, version);
        QFETCH(QString, file);
        QFETCH(QString, error);
        // The program name is put first, as in argv, so only the entries after it are parsed as
        // options and files.
        const TCommandLine c = ParseCommandLine(QStringList{"WinVELMAR"} + args);
        QCOMPARE(c.Help, help);
        QCOMPARE(c.Version, version);
        QCOMPARE(c.FileName, file);
        // An empty expected error means no error at all. Otherwise only a part of the message is
        // checked, so wording around that part may change.
        if (error.isEmpty()) {
            QCOMPARE(c.Error, QString());
        } else {
            QVERIFY2(c.Error.contains(error), qPrintable(c.Error));
        }
    }

    // --language takes a language code, nothing that could name a file.
    void language_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("error"); // part of the message; empty: none
        QTest::newRow("none") << QStringList{"a.kvx"} << ""
                              << "";
        QTest::newRow("es") << QStringList{"--language", "es", "a.kvx"} << "es"
                            << "";
        QTest::newRow("es_AR") << QStringList{"--language=es_AR"} << "es_AR"
                               << "";
        // A value that looks like a path is refused: Language stays empty and the message quotes
        // the value.
        QTest::newRow("a path") << QStringList{"--language", "../../x"} << ""
                                << "Not a language code: '../../x'";
        // A --language with no value after it leaves Language empty and gives an error that
        // mentions the option.
        QTest::newRow("no code") << QStringList{"--language"} << ""
                                 << "language";
    }
    void language() {
        QFETCH(QStringList, args);
        QFETCH(QString, language);
        QFETCH(QString, error);
        const TCommandLine c = ParseCommandLine(QStringList{"WinVELMAR"} + args);
        QCOMPARE(c.Language, language);
        QVERIFY2(error.isEmpty() ? c.Error.isEmpty() : c.Error.contains(error),
                 qPrintable(c.Error));
    }

    void texts() {
        const QString help = CommandLineHelpText();
        // The help text must begin with this exact usage line, newline included.
        QVERIFY2(help.startsWith("Usage: WinVELMAR [options] [FILE]\n"), qPrintable(help));
        QVERIFY(help.contains("--version") && help.contains("--help") &&
                help.contains("--language <CODE>"));
        // No --help-all entry may appear in the help text.
        QVERIFY(!help.contains("--help-all"));
        const QStringList version = ProgramVersionText().split('\n');
        // The version text's first line is the program name followed by the build's version macro,
        // and its second line names the licence.
        QCOMPARE(version[0], QString("WinVELMAR " WINVELMAR_VERSION));
        QVERIFY(version[1].contains("GPL-3.0-or-later"));
    }

    // The running program's arguments, the toolkit's options already removed.
    void programCommandLine() {
        // For the test runner's own arguments, ReadProgramCommandLine is expected to return an
        // empty optional, and ProgramCommandLine to carry neither a file nor an error.
        QCOMPARE(ReadProgramCommandLine(), std::optional<int>());
        QCOMPARE(ProgramCommandLine().FileName, QString());
        QVERIFY(ProgramCommandLine().Error.isEmpty());
    }
};

QTEST_MAIN(TstCommandLine)
#include "tst_commandline.moc"

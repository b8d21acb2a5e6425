// The diagnostics report gathered from this computer, and the diagnostics
// window that shows, copies and saves it.
#include "../../frame/tests/modalwatch.h"
#include "diagfacts.h"
#include "diagfixture.h"
#include "diagform.h"
#include "diagreport.h"
#include "errors.h"
#include "suite.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds the diagnostics report or the window from known input, and checks the result
// line by line or through the window's widgets.
class TstDiagForm : public QObject {
    Q_OBJECT

    TMessageRecorder FMessages;

private slots:
    // Qt Test runs init before every test function. Clearing the recorded messages here means a
    // message shown by one test cannot fail the "nothing was shown" checks of the next.
    void init() { FMessages.Shown.clear(); }

    void reportOfThisComputerWithSuite() {
        QTemporaryDir suite;
        QTemporaryDir temp;
        QVERIFY(suite.isValid() && temp.isValid());
        // The script takes the second line of the file named by its second argument, strips any
        // carriage return, and writes an RPT file at that path. The RPT holds a [result] block
        // followed by a blank line and [end]. Section 14 is later expected to quote only the three
        // lines before the blank line.
        QVERIFY(WriteScript(
            suite.filePath(PraxelName),
            "#!/bin/sh\n"
            "rpt=$(sed -n 2p \"$2\" | tr -d '\\r')\n"
            "printf '[result]\\nrelease=1.12>\\nProgram version=e\\n\\n[end]\\n' > \"$rpt\"\n"));
        // Nine numbered lines. The installation checks below expect the section to quote lines up
        // to "7", indented four spaces, and not "8".
        QVERIFY(WriteFile(suite.filePath("compnote.txt"), "1\n2\n3\n4\n5\n6\n7\n8\n9\n"));

        ScopedEnv vkdir("VKDIR", suite.path().toLocal8Bit());
        ScopedEnv tmp("TEMP", temp.path().toLocal8Bit());
        // This value is later required to be absent from the whole report, with the variable
        // listed only as "(hidden)".
        ScopedEnv token("WINVELMAR_TEST_TOKEN", "s3cr3t-value");
        // The version is passed as 2.0, which the program section must show as "Version 2.00".
        const QStringList report = BuildDiagReport(GatherDiagFacts("WinVELMAR", 2.0));
        // Gathering must not show any message box; on failure the recorded texts are printed.
        QVERIFY2(FMessages.Shown.isEmpty(), qPrintable(FMessages.Texts().join('\n')));

        // Counts the "SECTION " header lines; the report must have exactly 14.
        int sections = 0;
        for (const QString& line : report) {
            sections += line.startsWith(QLatin1String("SECTION ")) ? 1 : 0;
        }
        QCOMPARE(sections, 14);

        // QStringList::value returns an empty string past the end, so a section that is too short
        // fails the compare instead of reading out of range.
        const QStringList program = SectionLines(report, 1);
        QCOMPARE(program.value(1), QStringLiteral("Version 2.00,  ") + ProgramDate());
        QVERIFY(
            program.value(2).startsWith("File: " + QCoreApplication::applicationFilePath() + " ("));

        const QStringList system = SectionLines(report, 2);
        const TProcessorCounts& counts = ProcessorCounts();
        // The processor line is rebuilt from the same counts the report uses, with "Linux" as the
        // system name.
        QVERIFY(system.contains(
            ProcessorCountLine("Linux", counts.Sockets, counts.Cores, counts.LogicalCpus)));
        QVERIFY(system.contains("Running batch file from temp dir: OK"));
        // Exactly one RAM line is tagged [TotalPhys].
        QVERIFY(system.filter(" megabytes physical RAM [TotalPhys]").size() == 1);
        // The leading figure must start with 1 to 9, so a RAM size of 0 fails.
        QVERIFY(!system.filter(QRegularExpression("^[1-9]\\d* megabytes physical RAM")).isEmpty());

        const QStringList installation = SectionLines(report, 5);
        QCOMPARE(installation.value(0), "VARNOK folder: " + suite.path());
        QVERIFY(installation.contains("praxel.exe: script"));
        QVERIFY(installation.contains("vkrun.exe: not found"));
        QVERIFY(installation.contains("    7"));
        QVERIFY(!installation.contains("    8"));

        // Section 7 holds one line per special folder, and the TEMP line is the one built for the
        // temporary folder set above.
        QCOMPARE(SectionLines(report, 7).size(), SpecialFolderCount);
        QVERIFY(SectionLines(report, 7).contains(
            SpecialFolderLine({3, "TEMP Folder", temp.path(), true, true, true})));
        QVERIFY(SectionLines(report, 9).filter(QRegularExpression("^PATH=")).size() == 1);
        QVERIFY(SectionLines(report, 9).contains("WINVELMAR_TEST_TOKEN=(hidden)"));
        QVERIFY(!report.join('\n').contains("s3cr3t-value"));
        // Sections 11 and 12 must name the running test executable. Section 12 must also list the
        // suite folder's files under a header with two spaces before the path.
        QVERIFY(SectionLines(report, 11).contains("tst_diagform"));
        QVERIFY(!SectionLines(report, 12).filter(QRegularExpression("^tst_diagform ")).isEmpty());
        QVERIFY(SectionLines(report, 12).contains("Files in VARNOK folder  " + suite.path()));

        QCOMPARE(SectionLines(report, 14),
                 QStringList({"[result]", "release=1.12>", "Program version=e"}));
        // The header shows that the RPT file was written as praxel.rpt inside TEMP.
        QVERIFY(report.contains("SECTION 14: Contents of RPT file from PRAXEL: " +
                                temp.filePath("praxel.rpt")));
        // The run leaves nothing behind in the temporary folder.
        QVERIFY2(
            QDir(temp.path()).isEmpty(),
            qPrintable(
                QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ')));
    }

    // With VKDIR removed, sections 5, 12 and 14 each report that no suite folder is found, and
    // still no message box appears.
    void reportWithoutSuite() {
        ScopedEnv vkdir("VKDIR", std::nullopt);
        const QStringList report = BuildDiagReport(GatherDiagFacts("WinVELMAR", 2.0));
        QCOMPARE(SectionLines(report, 5).value(0), QStringLiteral("Cannot locate VARNOK folder"));
        QVERIFY(SectionLines(report, 12).contains("Cannot locate any VARNOK folder"));
        QCOMPARE(SectionLines(report, 14),
                 QStringList({"Error making PRAXEL RPT file:", "Cannot locate VARNOK folder"}));
        QVERIFY(FMessages.Shown.isEmpty());
    }

    // The report uses CRLF line ends. The memo shows them as "\n", but the Copy button must put
    // the original CRLF text on the clipboard.
    void windowShowsTheReport() {
        const QString report =
            QStringLiteral("Monday, May 6, 2024, 9:15 AM\r\n\r\n"
                           "SECTION 1: Program and compiler\r\nProgram: WinVELMAR");
        TxrDiagForm form(report);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The title begins with a space.
        QCOMPARE(form.windowTitle(), QStringLiteral(" Diagnostics"));
        QCOMPARE(form.Label1->text(),
                 QStringLiteral("If you would like to report a problem, please copy the contents "
                                "of the memo below into your email describing the problem, or "
                                "save the contents as a file and attach it."));
        QVERIFY(form.Memo1->isReadOnly());
        QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(form.Memo1->toPlainText(), QString(report).replace("\r\n", "\n"));
        // The cursor at position 0 keeps the memo scrolled to the top of the report.
        QCOMPARE(form.Memo1->textCursor().position(), 0);
        QCOMPARE(form.OKButton->text(), QStringLiteral("&OK"));
        QCOMPARE(form.CopyBtn->text(), QStringLiteral("&Copy"));
        QCOMPARE(form.SaveBtn->text(), QStringLiteral("&Save"));
        // Centred on the screen.
        const QRect area = form.screen()->availableGeometry();
        // A two-pixel tolerance allows for rounding when the frame is centred on the available
        // screen area.
        QVERIFY(qAbs(form.frameGeometry().center().x() - area.center().x()) <= 2);
        QVERIFY(qAbs(form.frameGeometry().center().y() - area.center().y()) <= 2);

        // Clearing first means stale clipboard text equal to the report cannot pass the check.
        QGuiApplication::clipboard()->clear();
        form.CopyBtn->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), report);
    }

    // Saving keeps tabs, blank lines and CRLF line ends as they are, and adds one final CRLF after
    // "last".
    void saveReport() {
        QTemporaryDir dir;
        const QString report = QStringLiteral("line one\r\n\tTab\r\n\r\nlast");
        TxrDiagForm form(report);
        const QString path = dir.filePath("Diag.txt");
        form.SaveReport(path);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("line one\r\n\tTab\r\n\r\nlast\r\n"));

        // If SaveReport returns without throwing, raised stays false and the test fails. An
        // EInOutError with a different message fails too.
        bool raised = false;
        try {
            form.SaveReport(dir.filePath("no such folder/Diag.txt"));
        } catch (const kv::EInOutError& e) {
            raised = QString::fromStdString(e.message()).startsWith("Cannot write file ");
        }
        QVERIFY(raised);
    }

    // An existing Diag.txt is written first, so saving over it must raise the overwrite question.
    void saveButtonWithOverwriteConfirmation() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Diag.txt");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
        old.close();

        TxrDiagForm form(QStringLiteral("new report"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QString title;
        QString offered;
        QString question;
        // QVERIFY inside the callback returns only from the callback, so each value it records is
        // checked again after the click.
        WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            // If the dialog has no child named fileNameEdit, offered stays empty and the check on
            // the offered name fails.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) {
                offered = name->text();
            }
            // The file exists: saving over it asks first.
            WhenModalShown([&](QWidget* confirm) {
                if (auto* box = qobject_cast<QMessageBox*>(confirm)) {
                    question = box->text();
                    box->button(QMessageBox::Yes)->click();
                }
            });
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
        // The click returns only after both modal windows have closed, so every captured value is
        // set by then.
        form.SaveBtn->click();
        QCOMPARE(title, QStringLiteral(" Save Diagnostic File"));
        QCOMPARE(offered, QStringLiteral("Diag.txt"));
        QVERIFY2(question.contains("already exists"), qPrintable(question));
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The old contents are replaced by the new report with its added CRLF.
        QCOMPARE(old.readAll(), QByteArray("new report\r\n"));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and the clipboard need; the moc include is
// required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstDiagForm)
#include "tst_diagform.moc"

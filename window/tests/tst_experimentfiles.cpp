// Experiment files in the main window: an experiment saved and opened again
// shows the same texts on every page; a refused file and a failed save say
// why and change nothing; unsaved changes are asked about; the title shows
// the file; the recovery copy of a session killed in the middle of work
// is offered and restored at the next start, every copy left by sessions
// that crashed is offered, also from a folder that cannot be written, and a
// copy that cannot be written leaves the last one whole and says so.
#include "experimentdoc.h"
#include "experimentfiles.h"
#include "pagesfixture.h"
#include "recovery.h"

#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Settings (the recent files) in a folder of the test's own.
void PrivateSettings(const QTemporaryDir& dir) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The changes of a lesson, made the way the student makes them: a database
// cell, two exchanges, shocks and six solutions by every method.
void Lesson(TPagesFixture& f) {
    QVERIFY(f.GoTo(piData));
    QVERIFY(f.EnterValue(1, 1, "11.5"));
    QVERIFY(f.Exchange("cpi", "phi"));
    QVERIFY(f.Exchange("l", "f(31)"));
    QVERIFY(f.GoTo(piShocks));
    QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
    QVERIFY(f.EnterShock(f.ShockRow("k1"), "2.5"));
    for (int method : {1, 2, 3, 4, 5, 1}) {
        f.SolveWith(method, QStringLiteral("M%1").arg(method));
    }
    QCOMPARE(f.E().Solutions.Count, 6);
}

// A file-size limit makes writes fail part-way, as a full disk does, whatever
// the user's rights; while it lasts, a file of the experiment's size cannot
// be written.
class TFullDisk {
public:
    TFullDisk() {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FPrevious = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = FSaved;
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFullDisk() {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FPrevious);
    }

private:
    struct rlimit FSaved {};
    void (*FPrevious)(int) = nullptr;
};

// A process identifier that no process has now.
qint64 UnusedPid() {
    qint64 pid = 4000000;
    while (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
        --pid;
    }
    return pid;
}

// A copy as a session that crashed leaves it: the experiment with a shock on
// t2, and the lock that names the session's process, which is gone.
QString LeaveCopy(const QString& folder, double t2, const QDateTime& written) {
    const qint64 pid = UnusedPid() - static_cast<qint64>(t2 + 100);
    kv::TExperiment E;
    E.SetShock(kv::FindVariable("t2"), t2);
    const QString copy = QStringLiteral("%1/recovery-%2.kvx").arg(folder).arg(pid);
    WriteAll(copy, QByteArray::fromStdString(kv::ExperimentToJson({E.State(), 4, {}}, "test")));
    WriteAll(
        QStringLiteral("%1/recovery-%2.lock").arg(folder).arg(pid),
        QStringLiteral("%1\nWinVELMAR\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8());
    QFile file(copy);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(written, QFileDevice::FileModificationTime)) {
        qWarning("cannot date %s", qPrintable(copy));
    }
    return QFileInfo(copy).fileName();
}

QStringList Copies(const QString& folder) {
    return QDir(folder).entryList({"recovery-*.kvx"}, QDir::Files, QDir::Name);
}

} // namespace

class TestExperimentFiles : public QObject {
    Q_OBJECT

    QTemporaryDir FSettings;

private slots:
    void initTestCase() { PrivateSettings(FSettings); }

    void savedAndOpenedAgainShowsTheSameTexts() {
        QTemporaryDir dir;
        const QString path = dir.filePath("lesson.kvx");
        QStringList texts;
        {
            TPagesFixture f;
            Lesson(f);
            QVERIFY(f.GoTo(piResults));
            texts = f.PageTexts();
            // The method chosen for the next solve is kept in the file.
            QVERIFY(f.GoTo(piSolve));
            QTest::mouseClick(f.Solve()->SolveRadio(4), Qt::LeftButton, {},
                              QPoint(4, f.Solve()->SolveRadio(4)->height() / 2));
            QVERIFY(f.GoTo(piResults));
            f.Form->Files().ChooseFile = [&dir](bool save, const QString&) {
                return save ? dir.filePath("lesson") : QString();
            };
            f.Form->SaveExperimentAs1->trigger();
            QVERIFY(QFile::exists(path)); // the suffix added
            QVERIFY(!f.Form->Doc().IsModified());
            QCOMPARE(f.Form->windowTitle(), QString("lesson.kvx[*] - WinVELMAR"));
            QVERIFY(!f.Form->isWindowModified());
            QCOMPARE(f.Form->Files().RecentFiles().value(0), path);
            // Closing asks nothing: everything is saved.
            f.Dialogs.clear();
            QVERIFY(f.Form->close());
            QVERIFY(f.Dialogs.isEmpty());
        }
        TPagesFixture g;
        g.Form->Files().ChooseFile = [&path](bool save, const QString&) {
            return save ? QString() : path;
        };
        g.Form->OpenExperiment1->trigger();
        QCOMPARE(g.CurrentPage(), int(piResults));
        QCOMPARE(g.PageTexts(), texts);
        // Each stored solution comes out of its own inputs again, bit for bit,
        // as kvsolve --experiment checks it.
        for (int k = 1; k <= g.E().Solutions.Count; ++k) {
            const kv::TSolution& sol = g.E().Solutions.Items(k);
            kv::TExperiment again = kv::ExperimentOf(sol.Inputs);
            QVERIFY(again.Solve(sol.Method).success);
            QVERIFY(again.ShockVec == sol.SolValue);
        }
        QCOMPARE(g.Form->windowTitle(), "lesson.kvx[*] - " + TSDIAppForm::CreditCaption());
        QVERIFY(!g.Form->Undo1->isEnabled());
        // The recent-files list opens it too.
        QCOMPARE(g.Form->RecentMenu->actions().value(0)->text(), "&1 " + path);
        QCOMPARE(g.E().Method, 4);
        QVERIFY(g.Solve()->SolveRadio(4)->isChecked());

        // Save As starts in the folder last used; a second file of the same
        // name elsewhere shows its folder in the title.
        QTemporaryDir other;
        QString start;
        g.Form->Files().ChooseFile = [&start, &other](bool save, const QString& from) {
            start = from;
            return save ? other.filePath("lesson.kvx") : QString();
        };
        g.Form->SaveExperimentAs1->trigger();
        QCOMPARE(QFileInfo(QFileInfo(start).absolutePath()), QFileInfo(dir.path()));
        QCOMPARE(QFileInfo(start).fileName(), QStringLiteral("lesson.kvx"));
        QVERIFY2(g.Form->windowTitle().startsWith("lesson.kvx (" +
                                                  QDir::toNativeSeparators(other.path()) + ")"),
                 qPrintable(g.Form->windowTitle()));
        QCOMPARE(g.Form->windowFilePath(), other.filePath("lesson.kvx"));
        QCOMPARE(QFileInfo(g.Form->Files().StartFolder()), QFileInfo(other.path()));
    }

    void refusedFileSaysWhyAndChangesNothing() {
        QTemporaryDir dir;
        TPagesFixture f;
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        const kv::TExperimentState before = f.E().State();
        const QString title = f.Form->windowTitle();
        const QString path = dir.filePath("bad.kvx");
        WriteAll(path,
                 R"({"format": "WinVELMAR experiment", "version": 1, "shocks": {"t2": 900}})");
        f.DialogAnswer = 7; // discard the unsaved shock when asked
        f.Form->Files().ChooseFile = [&path](bool, const QString&) { return path; };
        f.Dialogs.clear();
        f.Form->OpenExperiment1->trigger();
        QCOMPARE(f.Dialogs.size(), 2);
        QCOMPARE(f.Dialogs[0].Kind, mkConfirmation);
        QCOMPARE(f.Dialogs[1].Kind, mkError);
        QCOMPARE(f.Dialogs[1].HelpContext, 307);
        QCOMPARE(f.Dialogs[1].Text, "The file \"" + path +
                                        "\" cannot be opened:\r\nshocks.t2: 900 is outside -99 "
                                        "to 500\r\nThe open experiment is unchanged.");
        QVERIFY(f.E().State() == before);
        QCOMPARE(f.Form->windowTitle(), title);
    }

    // A large experiment, and a small one that a write buffer takes whole.
    void failedSaveSaysWhyAndKeepsTheOldFile_data() {
        QTest::addColumn<bool>("lesson");
        QTest::newRow("six solutions") << true;
        QTest::newRow("one shock") << false;
    }
    void failedSaveSaysWhyAndKeepsTheOldFile() {
        QFETCH(bool, lesson);
        QTemporaryDir dir;
        const QString path = dir.filePath("old.kvx");
        WriteAll(path, "old contents\n");
        TPagesFixture f;
        if (lesson) {
            Lesson(f);
        } else {
            QVERIFY(f.GoTo(piShocks));
            QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        }
        f.Dialogs.clear();
        bool saved1 = true;
        {
            TFullDisk full;
            saved1 = f.Form->Files().SaveTo(path);
        }
        QVERIFY(!saved1);
        QCOMPARE(f.Dialogs.size(), 1);
        QVERIFY2(f.Dialogs[0].Text.startsWith("The experiment could not be saved to \"" + path +
                                              "\":\r\n"),
                 qPrintable(f.Dialogs[0].Text));
        QCOMPARE(ReadAll(path), QByteArray("old contents\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.kvx"});
        QVERIFY(f.Form->Doc().IsModified());
        QVERIFY(f.Form->Files().FileName().isEmpty());
    }

    void unsavedChangesAreAskedAbout_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes saves") << 6 << true << true;
        QTest::newRow("no discards") << 7 << true << false;
        QTest::newRow("cancel stays") << 2 << false << false;
    }
    void unsavedChangesAreAskedAbout() {
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.kvx");
        for (const char* command : {"New", "Open", "Exit"}) {
            TPagesFixture f;
            f.Form->Files().ChooseFile = [&path](bool save, const QString&) {
                return save ? path : QString(); // Open is cancelled in its dialog
            };
            QVERIFY(f.GoTo(piShocks));
            QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
            QVERIFY(f.Form->windowTitle().startsWith("Untitled[*] - "));
            f.DialogAnswer = answer;
            f.Dialogs.clear();
            QFile::remove(path);
            if (QByteArray(command) == "New") {
                f.Form->NewExperiment1->trigger();
                QCOMPARE(f.E().ShockVec(kv::FindVariable("t2")), goesOn ? 0.0 : -10.0);
            } else if (QByteArray(command) == "Open") {
                f.Form->OpenExperiment1->trigger();
            } else {
                QCOMPARE(f.Form->close(), goesOn);
            }
            QCOMPARE(f.Dialogs.size(), 1);
            QCOMPARE(f.Dialogs[0].Kind, mkConfirmation);
            QCOMPARE(f.Dialogs[0].Buttons, MessageButtons(mbYes | mbNo | mbCancel));
            QCOMPARE(QFile::exists(path), saved);
        }
    }

    void recoveryAfterTheProcessIsKilled() {
        if (qEnvironmentVariableIsSet("WINVELMAR_RECOVERY_CHILD")) {
            QSKIP("the child's part");
        }
        QTemporaryDir dir;
        // The child makes a change and is killed in the middle of its work.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINVELMAR_RECOVERY_CHILD", dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"killedInTheMiddleOfWork"});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(QDir(dir.path()).entryList({"recovery-*.kvx"}).size() == 1,
                 child.readAllStandardError().constData());

        TPagesFixture f;
        f.Form->EnableRecovery(dir.path());
        f.DialogAnswer = 6; // restore it
        QVERIFY(f.Form->OfferRecovery());
        QCOMPARE(f.Dialogs.size(), 1);
        QVERIFY(f.Dialogs[0].Text.startsWith("WinVELMAR did not end normally"));
        // It names what it restores.
        QVERIFY2(f.Dialogs[0].Text.contains("Restore the untitled experiment"),
                 qPrintable(f.Dialogs[0].Text));
        QCOMPARE(f.E().ShockVec(kv::FindVariable("t2")), -10.0);
        QCOMPARE(f.E().Solutions.Count, 1);
        QCOMPARE(f.CurrentPage(), int(piResults));
        QVERIFY(f.Form->Doc().IsModified());
        // Offered once: the copy is gone, and a normal end leaves none.
        QVERIFY(!f.Form->OfferRecovery());
        QVERIFY(f.Form->Doc().IsModified());
        f.DialogAnswer = 7;
        QVERIFY(f.Form->close());
        QCOMPARE(QDir(dir.path()).entryList({"recovery-*.kvx"}), QStringList{});
    }

    // A copy that cannot be written (a full disk) leaves the one written
    // before whole, and the student is told once that unsaved work is not
    // protected.
    void recoveryCopyStaysWholeWhenItCannotBeWritten() {
        QTemporaryDir dir;
        TPagesFixture f;
        f.Form->EnableRecovery(dir.path());
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        QTRY_COMPARE_WITH_TIMEOUT(Copies(dir.path()).size(), 1, 5000);
        const QString copy = dir.filePath(Copies(dir.path())[0]);
        const QByteArray good = ReadAll(copy);
        QVERIFY(good.contains("\"t2\": -10.0"));
        f.Dialogs.clear();
        {
            TFullDisk full;
            QVERIFY(f.EnterShock(f.ShockRow("k1"), "2.5"));
            QTRY_COMPARE_WITH_TIMEOUT(f.Dialogs.size(), 1, 5000);
            QVERIFY(f.EnterShock(f.ShockRow("k2"), "1"));
            QTest::qWait(3 * TRecovery::DelayMs);
        }
        QCOMPARE(ReadAll(copy), good);
        QCOMPARE(Copies(dir.path()).size(), 1);
        QCOMPARE(f.Dialogs.size(), 1); // once
        QCOMPARE(f.Dialogs[0].Kind, mkWarning);
        QVERIFY2(f.Dialogs[0].Text.startsWith(
                     "Your unsaved work is not being protected: its recovery copy cannot be "
                     "kept in " +
                     QDir::toNativeSeparators(dir.path()) + " (File too large)."),
                 qPrintable(f.Dialogs[0].Text));
        // Once the disk takes it again, the copy follows the work.
        QVERIFY(f.EnterShock(f.ShockRow("k1"), "3"));
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(copy).contains("\"k1\": 3.0"), 5000);
        QCOMPARE(f.Dialogs.size(), 1);
    }

    // Copies left by two sessions that both crashed: each is offered, the
    // newest first, and each stays until it is restored or discarded.
    void everyLeftCopyIsOfferedAndKeptUntilAnswered() {
        QTemporaryDir dir;
        const QDateTime now = QDateTime::currentDateTime();
        LeaveCopy(dir.path(), -10, now.addSecs(-60));
        const QString older = LeaveCopy(dir.path(), 5, now.addSecs(-3600));
        const QStringList left = Copies(dir.path());
        QCOMPARE(left.size(), 2);
        {
            TPagesFixture f;
            f.Form->EnableRecovery(dir.path());
            f.DialogAnswer = 2; // Cancel: keep them for the next start
            QVERIFY(!f.Form->OfferRecovery());
            QCOMPARE(f.Dialogs.size(), 1);
            QCOMPARE(f.Dialogs[0].Buttons, MessageButtons(mbYes | mbNo | mbCancel));
            QVERIFY2(f.Dialogs[0].Text.startsWith("WinVELMAR did not end normally in 2 sessions"),
                     qPrintable(f.Dialogs[0].Text));
            QVERIFY(f.Dialogs[0].Text.contains("(copy 1 of 2)"));
            QCOMPARE(Copies(dir.path()), left);
        }
        {
            TPagesFixture f;
            f.Form->EnableRecovery(dir.path());
            f.DialogAnswer = 6; // restore the newest; the other stays
            QVERIFY(f.Form->OfferRecovery());
            QCOMPARE(f.Dialogs.size(), 1);
            QCOMPARE(f.E().ShockVec(kv::FindVariable("t2")), -10.0);
            QCOMPARE(f.CurrentPage(), int(piShocks));
            QCOMPARE(Copies(dir.path()), QStringList{older});
        }
        {
            TPagesFixture f;
            f.Form->EnableRecovery(dir.path());
            f.DialogAnswer = 7; // No: the older one goes
            QVERIFY(!f.Form->OfferRecovery());
            QCOMPARE(f.Dialogs.size(), 1);
            QVERIFY(
                f.Dialogs[0].Text.startsWith("WinVELMAR did not end normally when it last ran."));
            QCOMPARE(f.E().ShockVec(kv::FindVariable("t2")), 0.0);
        }
        QCOMPARE(Copies(dir.path()), QStringList{});
    }

    // In a folder that cannot be written (run in a child process that cannot
    // write it, whoever runs the test), a copy left by a crash is still
    // offered, and the student is told that unsaved work is not protected.
    void readOnlyFolderStillOffersTheLeftCopy() {
        if (qEnvironmentVariableIsSet("WINVELMAR_READONLY_CHILD")) {
            QSKIP("the child's part");
        }
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        QVERIFY(QDir().mkpath(folder));
        LeaveCopy(folder, -10, QDateTime::currentDateTime());
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINVELMAR_READONLY_CHILD", folder);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"inAFolderThatCannotBeWritten"});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestExperimentFiles::inAFolderThatCannotBeWritten()"),
                 output.constData());
    }

    // Run only as the child of the test above.
    void inAFolderThatCannotBeWritten() {
        const QString folder = qEnvironmentVariable("WINVELMAR_READONLY_CHILD");
        if (folder.isEmpty()) {
            QSKIP("run by readOnlyFolderStillOffersTheLeftCopy");
        }
        if (::geteuid() == 0) {
            // Permissions do not stop the superuser: the child runs as nobody.
            QVERIFY(::setgid(65534) == 0 && ::setuid(65534) == 0);
        }
        QVERIFY(!QFileInfo(folder).isWritable());
        TPagesFixture f;
        f.Form->EnableRecovery(folder);
        f.DialogAnswer = 6;
        QVERIFY(f.Form->OfferRecovery());
        QCOMPARE(f.E().ShockVec(kv::FindVariable("t2")), -10.0);
        f.Dialogs.clear();
        f.DialogAnswer = 1;
        QVERIFY(f.EnterShock(f.ShockRow("k1"), "2.5"));
        QTRY_COMPARE_WITH_TIMEOUT(f.Dialogs.size(), 1, 5000);
        QVERIFY2(f.Dialogs[0].Text.contains("(the folder cannot be written)"),
                 qPrintable(f.Dialogs[0].Text));
        QVERIFY(f.EnterShock(f.ShockRow("k2"), "1"));
        QTest::qWait(3 * TRecovery::DelayMs);
        QCOMPARE(f.Dialogs.size(), 1);
    }

    // Run only as the child of the test above.
    void killedInTheMiddleOfWork() {
        const QString folder = qEnvironmentVariable("WINVELMAR_RECOVERY_CHILD");
        if (folder.isEmpty()) {
            QSKIP("run by recoveryAfterTheProcessIsKilled");
        }
        TPagesFixture f;
        f.Form->EnableRecovery(folder);
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        f.SolveWith(1, "Sim 1");
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(folder).entryList({"recovery-*.kvx"}).isEmpty() &&
                ReadAll(QDir(folder).filePath(QDir(folder).entryList({"recovery-*.kvx"})[0]))
                    .contains("\"Sim 1\""),
            10000);
        std::raise(SIGKILL);
    }
};

QTEST_MAIN(TestExperimentFiles)
#include "tst_experimentfiles.moc"

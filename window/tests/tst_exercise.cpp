// Exercises in the window, driven with clicks and typing: the lecturer
// writes a two-question exercise and saves it as an exercise; the student
// opens it, meets the locks, predicts, solves, checks the answers (one right,
// one wrong), follows Why?, changes an answer after the solution and takes
// the change back, and saves; kvsolve marks the saved file the same. Answers
// are covered by the unsaved-changes question and the recovery copy, and
// the panel keeps its place.
#include "equationsdialog.h"
#include "exercisedialog.h"
#include "exercisepanel.h"
#include "experimentdoc.h"
#include "experimentfiles.h"
#include "helpcontext.h"
#include "pagesfixture.h"
#include "recovery.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QUndoStack>

namespace {

kv::Variable V(const char* name) {
    return kv::FindVariable(name);
}

// Clicks a radio button or check box on its indicator.
void ClickBox(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// Chooses the item of a closed combo box whose text starts with prefix by
// typing it, as the keyboard does.
void TypeChoice(QComboBox* box, const QString& prefix) {
    // A new search, not the continuation of one typed a moment ago.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    box->setFocus();
    QTest::keyClicks(box, prefix);
}

// Drives the Edit Exercise window once it is open: a title, Euler 4-step,
// the shocks locked, and two questions: the sign of exports of good 1 and the
// value of industry 1's activity within 0.5.
void WriteTwoQuestions(bool& done) {
    auto* dialog = qobject_cast<TExerciseDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QTest::keyClicks(dialog->TitleEdit(), "Tariff cut");
    QTest::keyClicks(dialog->InstructionsEdit(), "Predict first.");
    dialog->MethodBox()->setFocus();
    QTest::keyClick(dialog->MethodBox(), Qt::Key_Down);
    ClickBox(dialog->LockBox(kv::chShocks));

    QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
    QTest::keyClicks(dialog->TextEdit(), "Do exports of good 1 rise?");
    TypeChoice(dialog->VariableBox(), "x(11)4");
    QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
    QTest::keyClicks(dialog->TextEdit(), "How much does industry 1 grow?");
    TypeChoice(dialog->KindBox(), "V");
    TypeChoice(dialog->VariableBox(), "z1");
    dialog->ToleranceBox()->setFocus();
    dialog->ToleranceBox()->selectAll();
    QTest::keyClicks(dialog->ToleranceBox(), "0.5");
    QCOMPARE(dialog->QuestionList()->count(), 2);
    QTest::mouseClick(dialog->Buttons()->button(QDialogButtonBox::Help), Qt::LeftButton);
    QTest::mouseClick(dialog->Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    done = true;
}

QJsonObject ReadJson(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                       : QJsonObject();
}

} // namespace

class TestExercise : public QObject {
    Q_OBJECT

    QTemporaryDir FSettings;

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    }

    void lecturerToStudentRoundTrip() {
        QTemporaryDir dir;
        const QString handout = dir.filePath("tariff.kvx");
        const QString handedIn = dir.filePath("tariff-ana.kvx");

        // The lecturer.
        {
            TPagesFixture f;
            QVERIFY(f.GoTo(piShocks));
            QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
            f.SolveWith(1, "Mine"); // the lecturer's own solution is not handed out
            bool done = false;
            QTimer::singleShot(0, [&done] { WriteTwoQuestions(done); });
            f.Form->EditExercise1->trigger();
            QVERIFY(done);
            QCOMPARE(f.Topics, QList<int>{WritingExerciseHelpContext});
            const auto& x = f.E().Exercise;
            QVERIFY(x);
            QCOMPARE(x->Title, std::string("Tariff cut"));
            QCOMPARE(x->Method, 2);
            QVERIFY(x->Locked.Shocks && !x->Locked.Data && !x->Locked.Closure);
            QCOMPARE(x->Questions.size(), std::size_t(2));
            QCOMPARE(x->Questions[0].Var, V("x(11)4"));
            QCOMPARE(x->Questions[1].Kind, kv::TQuestionKind::Value);
            QCOMPARE(x->Questions[1].Var, V("z1"));
            QCOMPARE(x->Questions[1].Tolerance, 0.5);
            QVERIFY(f.Form->ExerciseDock->isVisible());

            f.Form->Files().ChooseFile = [&](bool save, const QString&) {
                return save ? dir.filePath("tariff") : QString();
            };
            f.Form->SaveAsExercise1->trigger();
            const QJsonObject file = ReadJson(handout);
            QCOMPARE(file["solutions"].toArray().size(), 0);
            QCOMPARE(file["exercise"]["answers"].toObject().size(), 0);
            QCOMPARE(file["exercise"]["questions"].toArray().size(), 2);
            QCOMPARE(file["endogenous_values"]["x(11)4"].toDouble(), 0.0); // no results
            QCOMPARE(f.E().Solutions.Count, 1); // the lecturer's experiment is unchanged
        }

        // The student.
        TPagesFixture f;
        f.Form->Files().ChooseFile = [&](bool save, const QString&) {
            return save ? handedIn : handout;
        };
        f.Form->OpenExperiment1->trigger();
        TExercisePanel* panel = f.Form->ExercisePanel;
        QVERIFY(f.Form->ExerciseDock->isVisible());
        QCOMPARE(panel->TitleLabel()->text(), QString("Tariff cut"));
        QCOMPARE(panel->QuestionCount(), 2);
        QVERIFY(!panel->CheckButton()->isEnabled());

        // The shocks are locked: typing one is refused with the reason.
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(!f.EnterShock(f.ShockRow("t2"), "-20"));
        QCOMPARE(f.Form->StatusText(), TSDIAppForm::LockedText(kv::chShocks));
        QCOMPARE(f.E().ShockVec(V("t2")), -10.0);

        // Predictions.
        ClickBox(panel->Question(0).Up);
        QLineEdit* value = panel->Question(1).Value;
        QTest::mouseClick(value, Qt::LeftButton);
        QTest::keyClicks(value, "99");
        QTest::keyClick(value, Qt::Key_Return);
        const kv::TExercise& answered = *f.E().Exercise;
        QCOMPARE(answered.AnswerTo("q1")->Sign, kv::TSign::Up);
        QCOMPARE(answered.AnswerTo("q2")->Value, 99.0);
        QVERIFY(answered.AnswerTo("q1")->BeforeSolution && answered.AnswerTo("q2")->BeforeSolution);
        QCOMPARE(panel->Question(1).State->text(),
                 QString("Prediction: given before the solution."));
        QVERIFY(f.Form->Doc().IsModified());

        // Another method leaves the answers predictions; the exercise's does not.
        f.SolveWith(1, "J");
        QVERIFY(!panel->CheckButton()->isEnabled());
        f.SolveWith(2, "Euler");
        QVERIFY(!f.E().Exercise->Solved.empty());
        QVERIFY(panel->CheckButton()->isEnabled());
        QTest::mouseClick(panel->CheckButton(), Qt::LeftButton);
        QVERIFY(panel->Checked());
        QVERIFY(panel->Question(0).Mark->text().contains("Right"));
        QVERIFY(panel->Question(1).Mark->text().contains("Wrong"));
        // The model's value as the Results page shows it.
        QVERIFY(panel->Question(1).Mark->text().contains(f.ResultText(V("z1"), 2)));
        QCOMPARE(panel->SummaryLabel()->text(), QString("1 of 2 right; 1 of 2 predictions right."));

        // Why? shows the equations of exports of good 1 in the Euler solution.
        TEquationsRequest asked;
        QTimer::singleShot(0, [&asked] {
            if (auto* d = qobject_cast<TEquationsDialog*>(QApplication::activeModalWidget())) {
                asked = d->Request();
                d->reject();
            }
        });
        QTest::mouseClick(panel->Question(0).Why, Qt::LeftButton);
        QCOMPARE(asked.Var, V("x(11)4"));
        QCOMPARE(asked.Solution, 2);

        // A later answer is recorded as after the solution; undo brings the
        // prediction back, and undoing the solve leaves the answers marked
        // as given after it.
        ClickBox(panel->Question(0).Down);
        QVERIFY(!f.E().Exercise->AnswerTo("q1")->BeforeSolution);
        QVERIFY(panel->Question(0).Mark->text().contains("Wrong"));
        QCOMPARE(panel->Question(0).State->text(), QString("Given after the solution."));
        f.Form->Undo1->trigger();
        QCOMPARE(f.E().Exercise->AnswerTo("q1")->Sign, kv::TSign::Up);
        QVERIFY(f.E().Exercise->AnswerTo("q1")->BeforeSolution);
        QVERIFY(panel->Question(0).Up->isChecked());
        f.Form->Undo1->trigger(); // the Euler solution
        QCOMPARE(f.E().Solutions.Count, 1);
        QVERIFY(!f.E().Exercise->Solved.empty());
        f.Form->Redo1->trigger();
        QCOMPARE(f.E().Solutions.Count, 2);

        f.Form->SaveExperimentAs1->trigger(); // under the student's own name
        QVERIFY(!f.Form->Doc().IsModified());

        // kvsolve marks the saved file as the panel did.
        QProcess kvsolve;
        kvsolve.start(QStringLiteral(KVSOLVE_EXECUTABLE), {"--mark", handedIn});
        QVERIFY(kvsolve.waitForFinished(30000));
        QCOMPARE(kvsolve.exitCode(), 0);
        const QJsonArray marks = QJsonDocument::fromJson(kvsolve.readAllStandardOutput()).array();
        const QJsonObject mark = marks[0].toObject();
        QCOMPARE(mark["score"].toInt(), panel->Marking().Score);
        QCOMPARE(mark["predicted"].toInt(), 2);
        const QJsonArray questions = mark["questions"].toArray();
        QCOMPARE(questions[0].toObject()["right"].toBool(), true);
        QCOMPARE(questions[1].toObject()["right"].toBool(), false);
        QCOMPARE(questions[1].toObject()["value"].toDouble(), panel->Marking().Marks[1].Value);
    }

    // Answers are unsaved changes like any other: the question on closing
    // asks about them and the recovery copy keeps them.
    void answersAreUnsavedChanges() {
        QTemporaryDir dir;
        TPagesFixture f;
        kv::TExercise x;
        x.Title = "T";
        x.Questions = {{"q1", "Largest?", kv::TQuestionKind::LargestContribution, V("x(11)4"), 0}};
        kv::TExperimentState state = f.E().State();
        state.Exercise = x;
        f.Form->Doc().Replace(state);
        f.Form->EnableRecovery(dir.path());
        QVERIFY(!f.Form->Doc().IsModified());

        QComboBox* box = f.Form->ExercisePanel->Question(0).Variable;
        TypeChoice(box, "t2");
        QCOMPARE(f.E().Exercise->AnswerTo("q1")->Var, V("t2"));
        QVERIFY(f.Form->Doc().IsModified());
        // The recovery copy, written a moment after the change, holds the answer.
        const auto recovered = [&dir] {
            const QStringList copies = QDir(dir.path()).entryList({"recovery-*.kvx"});
            kv::TExperimentFile copy;
            std::string error;
            if (copies.isEmpty() ||
                !kv::ReadExperimentFile(QDir(dir.path()).filePath(copies[0]).toStdString(), copy,
                                        error)) {
                return kv::TExperimentFile{};
            }
            return copy;
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            recovered().State.Exercise && recovered().State.Exercise->AnswerTo("q1"), 5000);
        const kv::TExperimentFile copy = recovered();
        QCOMPARE(copy.State.Exercise->AnswerTo("q1")->Var, V("t2"));

        f.DialogAnswer = 2; // Cancel
        QVERIFY(!f.Form->close());
        QVERIFY(f.Dialogs.last().Text.contains("has changes that are not saved"));
        f.Form->Undo1->trigger();
        QVERIFY(!f.E().Exercise->AnswerTo("q1"));
        QVERIFY(!f.Form->Doc().IsModified());
    }

    // The panel is where the student left it: moved to the left, it opens
    // there in the next session; hidden, the menu item shows it again.
    void panelKeepsItsPlace() {
        kv::TExercise x;
        x.Title = "T";
        x.Questions = {{"q1", "Up?", kv::TQuestionKind::Sign, V("c"), 0}};
        {
            TPagesFixture f;
            kv::TExperimentState state = f.E().State();
            state.Exercise = x;
            f.Form->Doc().Replace(state);
            QVERIFY(f.Form->ExerciseDock->isVisible());
            f.Form->addDockWidget(Qt::LeftDockWidgetArea, f.Form->ExerciseDock);
            f.Form->ExercisePanel1->trigger();
            QVERIFY(!f.Form->ExerciseDock->isVisible());
            f.Form->ExercisePanel1->trigger();
            QVERIFY(f.Form->ExerciseDock->isVisible());
            QVERIFY(f.Form->close());
        }
        TPagesFixture f;
        QVERIFY(!f.Form->ExerciseDock->isVisible()); // no exercise yet
        QVERIFY(!f.Form->ExercisePanel1->isEnabled());
        kv::TExperimentState state = f.E().State();
        state.Exercise = x;
        f.Form->Doc().Replace(state);
        QVERIFY(f.Form->ExerciseDock->isVisible());
        QCOMPARE(f.Form->dockWidgetArea(f.Form->ExerciseDock), Qt::LeftDockWidgetArea);
        // Every control of the panel has a name for assistive technology.
        for (QWidget* w : f.Form->ExercisePanel->findChildren<QWidget*>()) {
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(f.Form->ExercisePanel)) {
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            }
        }
        // F1 in the panel asks for its topic.
        f.Form->activateWindow();
        f.Form->ExercisePanel->Question(0).Up->setFocus();
        QTest::keyClick(f.Form->ExercisePanel->Question(0).Up, Qt::Key_F1);
        QCOMPARE(f.Topics, QList<int>{ExerciseHelpContext});
    }
};

QTEST_MAIN(TestExercise)
#include "tst_exercise.moc"

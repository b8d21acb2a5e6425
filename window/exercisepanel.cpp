/*
 * Shows the document's exercise as fixed labels and one group box per question, and turns the
 * user's clicks and typing into answers recorded through TExperimentDoc. The constructor builds
 * the fixed widgets and connects refresh() to changes of the exercise, closure, base data and
 * shocks. refresh() rebuilds the question boxes only when the exercise, without its answers and
 * solved mark, differs from the one last built, then fills in answers and marks through
 * showAnswers(). Each answer control calls answer() or valueEdited(), which pass the question's id
 * to TExperimentDoc::Answer. Marks come from kv::MarkExercise and are kept in FMarking while
 * FChecked is set.
 */
#include "exercisepanel.h"

#include "celltext.h"
#include "experimentdoc.h"
#include "helpcontext.h"
#include "modeltext.h"
#include "workarea.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QString FromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// A label for text from a file: shown as it is, never as rich text.
QLabel* PlainLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    // Word wrap lets long instructions and question texts fit the panel's width instead of
    // widening it.
    label->setWordWrap(true);
    return label;
}

QString SignWord(kv::TSign sign) {
    // Any sign other than Up or Down, Unchanged included, reads as unchanged.
    switch (sign) {
    case kv::TSign::Up:
        return TExercisePanel::tr("up");
    case kv::TSign::Down:
        return TExercisePanel::tr("down");
    default:
        return TExercisePanel::tr("unchanged");
    }
}

QString Number(double value) {
    return kv::FormatReal(value, 0, 3);
}

// A typed value: with a point, or as the user's locale writes numbers.
bool ParseValue(const QString& text, double& value) {
    // The C locale is tried first, so "2.5" is accepted under any locale. Only when that fails is
    // the user's locale tried, so "2,5" also parses where the decimal separator is a comma.
    // Infinite, NaN or larger-than-1e9 results return false, though value is still set: "1e10"
    // parses, yet ParseValue returns false.
    bool ok = false;
    value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) {
        value = QLocale().toDouble(text.trimmed(), &ok);
    }
    return ok && std::isfinite(value) && std::fabs(value) <= 1e9;
}

} // namespace

TExercisePanel::TExercisePanel(TExperimentDoc& doc, QWidget* parent) : QWidget(parent), FDoc(doc) {
    setObjectName(QStringLiteral("ExercisePanel"));
    SetHelpContext(this, ExerciseHelpContext);
    FTitle = PlainLabel(this, "ExerciseTitle");
    QFont bold;
    bold.setBold(true);
    FTitle->setFont(bold);
    FInstructions = PlainLabel(this, "ExerciseInstructions");
    FMethodLocks = PlainLabel(this, "ExerciseMethodLocks");
    FPhase = PlainLabel(this, "ExercisePhase");
    FCheck = new QPushButton(tr("Chec&k answers"), this);
    FCheck->setObjectName(QStringLiteral("CheckAnswers"));
    FCheck->setAccessibleName(tr("Check answers"));
    FSummary = PlainLabel(this, "ExerciseSummary");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTitle);
    layout->addWidget(FInstructions);
    layout->addWidget(FMethodLocks);
    layout->addWidget(FPhase);
    // The question boxes go into this inner layout so they sit between the phase text and the
    // Check button, and rebuild() can replace them without touching the rest.
    FQuestionsLayout = new QVBoxLayout;
    layout->addLayout(FQuestionsLayout);
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(FCheck);
    checkRow->addStretch(1);
    layout->addLayout(checkRow);
    layout->addWidget(FSummary);
    layout->addStretch(1);

    connect(FCheck, &QPushButton::clicked, this, [this] { CheckAnswers(); });
    // Only changes to these parts reach refresh(). The closure, base data and shocks matter
    // because they change a checked marking and the list of exogenous variables offered.
    FDoc.OnChange(this, kv::chExercise | kv::chClosure | kv::chBaseData | kv::chShocks,
                  [this] { refresh(); });
    // The first refresh fills the panel from whatever exercise the document already holds.
    refresh();
}

void TExercisePanel::refresh() {
    const std::optional<kv::TExercise>& exercise = FDoc.Experiment().Exercise;
    // With no exercise, the boxes are rebuilt from a default-constructed exercise and any check is
    // forgotten, so a later exercise starts unchecked.
    if (!exercise) {
        rebuild(kv::TExercise{});
        FHasShown = false;
        FChecked = false;
        return;
    }
    // The skeleton drops answers and the solved mark, so giving an answer does not rebuild the
    // boxes. Only the title, text, questions, method or locks do.
    kv::TExercise skeleton = *exercise;
    skeleton.Answers.clear();
    skeleton.Solved.clear();
    // A rebuild also clears the check, since old marks may not match the new questions.
    if (!FHasShown || !(skeleton == FShown)) {
        rebuild(*exercise);
        FShown = skeleton;
        FHasShown = true;
        FChecked = false;
    }
    if (FChecked) {
        // The answers or the experiment changed: marked anew.
        FMarking = kv::MarkExercise(FDoc.Experiment().State());
        // The marks stay shown only if marking succeeded and the exercise still records a
        // solution. Otherwise they are hidden until the next check.
        FChecked = FMarking.Failure == kv::TMarkFailure::None && !exercise->Solved.empty();
    }
    showAnswers(*exercise);
}

void TExercisePanel::rebuild(const kv::TExercise& exercise) {
    // Each box is the parent of its question's widgets and button group, so deleting it deletes
    // them and the connections made to them.
    for (TQuestionControls& controls : FQuestions) {
        delete controls.Box;
    }
    FQuestions.clear();
    FTitle->setText(FromStd(exercise.Title));
    FInstructions->setText(FromStd(exercise.Instructions));
    FInstructions->setVisible(!exercise.Instructions.empty());
    QStringList locked;
    if (exercise.Locked.Data) {
        locked << tr("the database");
    }
    if (exercise.Locked.Closure) {
        locked << tr("the closure");
    }
    if (exercise.Locked.Shocks) {
        locked << tr("the shocks");
    }
    // For example, with the data and shocks locked this reads "Method: X. Locked: the database,
    // the shocks.", where X is the translated method caption.
    QString methodLocks =
        tr("Method: %1.").arg(kv::TranslatedWord(kv::MethodCaption(exercise.Method)));
    if (!locked.isEmpty()) {
        methodLocks += QLatin1Char(' ') + tr("Locked: %1.").arg(locked.join(tr(", ")));
    }
    FMethodLocks->setText(methodLocks);

    for (std::size_t k = 0; k < exercise.Questions.size(); ++k) {
        const kv::TQuestion& q = exercise.Questions[k];
        // The lambdas capture i, the zero-based index into FQuestions and the exercise's
        // questions. n is the number shown to the user.
        const int i = static_cast<int>(k);
        const int n = i + 1;
        TQuestionControls c;
        c.Box = new QGroupBox(tr("Question %1").arg(n), this);
        c.Box->setObjectName(QStringLiteral("Question%1").arg(n));
        auto* box = new QVBoxLayout(c.Box);
        c.Text = PlainLabel(c.Box, "QuestionText");
        c.Text->setText(FromStd(q.Text));
        box->addWidget(c.Text);
        auto* answerRow = new QHBoxLayout;
        switch (q.Kind) {
        case kv::TQuestionKind::Sign: {
            c.Signs = new QButtonGroup(c.Box);
            // Each radio button's id in the group is the integer value of its kv::TSign. So
            // idClicked gives the sign back, and showAnswers matches a recorded sign by id.
            const std::pair<QRadioButton**, kv::TSign> buttons[] = {
                {&c.Up, kv::TSign::Up},
                {&c.Down, kv::TSign::Down},
                {&c.Unchanged, kv::TSign::Unchanged}};
            for (const auto& [button, sign] : buttons) {
                *button = new QRadioButton(SignWord(sign), c.Box);
                (*button)->setAccessibleName(tr("Question %1: %2").arg(n).arg(SignWord(sign)));
                c.Signs->addButton(*button, static_cast<int>(sign));
                answerRow->addWidget(*button);
            }
            connect(c.Signs, &QButtonGroup::idClicked, this, [this, i](int id) {
                // A sign answer sets only Sign. The other fields of kv::TAnswer keep their
                // defaults.
                kv::TAnswer a;
                a.Sign = static_cast<kv::TSign>(id);
                answer(i, a);
            });
            break;
        }
        case kv::TQuestionKind::Value:
            c.Value = new QLineEdit(c.Box);
            c.Value->setObjectName(QStringLiteral("AnswerValue"));
            c.Value->setPlaceholderText(tr("your value"));
            c.Value->setAccessibleName(tr("Question %1: your value").arg(n));
            // The value is taken only when editing finishes, not on each keystroke. valueEdited
            // decides whether it is recorded.
            connect(c.Value, &QLineEdit::editingFinished, this, [this, i] { valueEdited(i); });
            answerRow->addWidget(c.Value);
            break;
        case kv::TQuestionKind::LargestContribution:
            c.Variable = new QComboBox(c.Box);
            c.Variable->setObjectName(QStringLiteral("AnswerVariable"));
            c.Variable->setAccessibleName(
                tr("Question %1: the exogenous variable contributing most").arg(n));
            c.Variable->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c.Variable->setMinimumContentsLength(12);
            // activated fires only on the user's choice, not on setCurrentIndex, so fillVariables
            // can reselect without recording an answer. The lambda reads the combo through
            // FQuestions at call time because c is a local copy.
            connect(c.Variable, &QComboBox::activated, this, [this, i](int index) {
                const int v =
                    FQuestions[static_cast<std::size_t>(i)].Variable->itemData(index).toInt();
                // Index 0 is the "(choose a variable)" placeholder with data 0, so picking it
                // records nothing.
                if (v != 0) {
                    kv::TAnswer a;
                    a.Var = v;
                    answer(i, a);
                }
            });
            answerRow->addWidget(c.Variable, 1);
            break;
        }
        answerRow->addStretch(0);
        box->addLayout(answerRow);
        c.State = PlainLabel(c.Box, "AnswerState");
        box->addWidget(c.State);
        auto* markRow = new QHBoxLayout;
        c.Mark = PlainLabel(c.Box, "AnswerMark");
        c.Why = new QPushButton(tr("Why?"), c.Box);
        c.Why->setObjectName(QStringLiteral("Why"));
        c.Why->setAccessibleName(tr("Why? Question %1").arg(n));
        c.Why->setToolTip(q.Kind == kv::TQuestionKind::LargestContribution
                              ? tr("Shows the contributions of the shocks to the results")
                              : tr("Shows the equations of the variable in the solution"));
        connect(c.Why, &QPushButton::clicked, this, [this, i] {
            const auto& exercise = FDoc.Experiment().Exercise;
            // "Why?" acts only after a successful check, with i still inside the exercise's
            // questions and a ShowWhy handler set. Otherwise the click is ignored.
            if (FChecked && exercise && i < static_cast<int>(exercise->Questions.size()) &&
                ShowWhy) {
                ShowWhy(FMarking, exercise->Questions[static_cast<std::size_t>(i)]);
            }
        });
        markRow->addWidget(c.Mark, 1);
        markRow->addWidget(c.Why, 0, Qt::AlignTop);
        box->addLayout(markRow);
        FQuestionsLayout->addWidget(c.Box);
        FQuestions.push_back(c);
    }
}

void TExercisePanel::fillVariables(TQuestionControls& c, const kv::TAnswer* given) {
    // The exogenous variables of the closure now, and the one named if it
    // is no longer among them.
    std::vector<kv::Variable> vars;
    const kv::TClosure& closure = FDoc.Experiment().Closure;
    // The closure's exogenous list is numbered from 1 to kv::NumExo.
    for (int k = 1; k <= kv::NumExo; ++k) {
        vars.push_back(closure.ExoList(k));
    }
    if (given && given->Var != 0 && std::find(vars.begin(), vars.end(), given->Var) == vars.end()) {
        vars.push_back(given->Var);
    }
    // The combo is refilled only when its items differ from the wanted list: one placeholder plus
    // one item per variable, in order. With 5 variables that means 6 items, whose data at indices
    // 1 to 5 must equal vars[0..4].
    bool same = c.Variable->count() == static_cast<int>(vars.size()) + 1;
    for (std::size_t k = 0; same && k < vars.size(); ++k) {
        same = c.Variable->itemData(static_cast<int>(k) + 1).toInt() == vars[k];
    }
    if (!same) {
        c.Variable->clear();
        c.Variable->addItem(tr("(choose a variable)"), 0);
        for (const kv::Variable v : vars) {
            c.Variable->addItem(kv::VariableLabel(v), v);
        }
    }
    // With no answer, or a variable findData cannot find (-1, raised to 0), the placeholder is
    // selected.
    c.Variable->setCurrentIndex(given ? std::max(0, c.Variable->findData(given->Var)) : 0);
}

void TExercisePanel::showAnswers(const kv::TExercise& exercise) {
    const bool solved = !exercise.Solved.empty();
    const QString method = kv::TranslatedWord(kv::MethodCaption(exercise.Method));
    FPhase->setText(solved ? tr("Solved with %1: answers given from now on are recorded as given "
                                "after the solution. Check your answers.")
                                 .arg(method)
                           : tr("Answer each question before you solve: answers given now are "
                                "predictions. Then solve with %1 and check your answers.")
                                 .arg(method));
    // Checking needs a recorded solution and at least one question.
    FCheck->setEnabled(solved && !exercise.Questions.empty());
    FCheck->setToolTip(solved ? QString() : tr("Solve the experiment with %1 first").arg(method));
    // A window colour lighter than 128 out of 255 counts as a light theme. Only there are the
    // green and red mark colours used; on a dark theme the normal text colour is kept.
    const bool light = palette().color(QPalette::Window).lightness() > 128;
    for (std::size_t k = 0; k < FQuestions.size() && k < exercise.Questions.size(); ++k) {
        TQuestionControls& c = FQuestions[k];
        const kv::TQuestion& q = exercise.Questions[k];
        const kv::TAnswer* given = exercise.AnswerTo(q.Id);
        if (c.Signs) {
            // Exclusivity is off while the buttons are set, because an exclusive group will not
            // let every button be unchecked, which an unanswered question needs.
            c.Signs->setExclusive(false);
            for (QAbstractButton* button : c.Signs->buttons()) {
                button->setChecked(given && c.Signs->id(button) == static_cast<int>(given->Sign));
            }
            c.Signs->setExclusive(true);
        }
        // A field that has focus is left alone, so a refresh caused by another change does not
        // overwrite what the user is typing.
        if (c.Value && !c.Value->hasFocus()) {
            // The value is written in the C locale with up to 12 significant digits, the same form
            // valueEdited compares the field against.
            c.Value->setText(given ? QLocale::c().toString(given->Value, 'g', 12) : QString());
        }
        if (c.Variable) {
            fillVariables(c, given);
        }
        c.State->setText(!given                  ? tr("Not answered yet.")
                         : given->BeforeSolution ? tr("Prediction: given before the solution.")
                                                 : tr("Given after the solution."));
        // A box is marked only after a check, and only if the marking has an entry for that
        // position.
        const bool marked = FChecked && k < FMarking.Marks.size();
        c.Mark->setVisible(marked);
        c.Why->setVisible(marked);
        if (marked) {
            const kv::TQuestionMark& m = FMarking.Marks[k];
            const QString model = CorrectText(q, m);
            c.Mark->setText(m.Right      ? tr("\u2714 Right. The model: %1").arg(model)
                            : m.Answered ? tr("\u2718 Wrong. The model: %1").arg(model)
                                         : tr("\u2718 Not answered. The model: %1").arg(model));
            QPalette p = c.Mark->palette();
            p.setColor(QPalette::WindowText, !light    ? palette().color(QPalette::WindowText)
                                             : m.Right ? QColor(0, 100, 0)
                                                       : QColor(160, 0, 0));
            c.Mark->setPalette(p);
        }
    }
    FSummary->setVisible(FChecked);
    if (FChecked) {
        FSummary->setText(tr("%1 of %2 right; %3 of %4 predictions right.")
                              .arg(FMarking.Score)
                              .arg(exercise.Questions.size())
                              .arg(FMarking.PredictedRight)
                              .arg(FMarking.Predicted));
    }
}

QString TExercisePanel::CorrectText(const kv::TQuestion& q, const kv::TQuestionMark& m) {
    switch (q.Kind) {
    case kv::TQuestionKind::Sign:
        // For a sign question, the model's sign is followed by the variable's value in brackets.
        return tr("%1 (%2)").arg(SignWord(m.CorrectSign), Number(m.Value));
    case kv::TQuestionKind::Value:
        return Number(m.Value);
    // The remaining kind is the largest-contribution question. Tied variables are joined with
    // "or", followed by the contribution and the value it is part of.
    default: {
        QStringList names;
        for (const kv::Variable v : m.Largest) {
            names << FromStd(kv::VarName(v));
        }
        if (names.isEmpty()) {
            return tr("no contributions known");
        }
        return tr("%1 contributes most (%2 of %3)")
            .arg(names.join(tr(" or ")), Number(m.Contribution), Number(m.Value));
    }
    }
}

void TExercisePanel::answer(int i, const kv::TAnswer& given) {
    const auto& exercise = FDoc.Experiment().Exercise;
    // An exercise removed meanwhile, or an index past its questions, records nothing. The answer
    // is stored under the question's id, not its position.
    if (!exercise || i >= static_cast<int>(exercise->Questions.size())) {
        return;
    }
    FDoc.Answer(exercise->Questions[static_cast<std::size_t>(i)].Id, given);
}

void TExercisePanel::valueEdited(int i) {
    const auto& exercise = FDoc.Experiment().Exercise;
    if (!exercise || i >= static_cast<int>(FQuestions.size())) {
        return;
    }
    QLineEdit* field = FQuestions[static_cast<std::size_t>(i)].Value;
    const QString text = field->text();
    const kv::TAnswer* recorded =
        exercise->AnswerTo(exercise->Questions[static_cast<std::size_t>(i)].Id);
    const QString shown = recorded ? QLocale::c().toString(recorded->Value, 'g', 12) : QString();
    double value = 0;
    // Empty or unchanged text just shows the recorded value again. So clearing the field never
    // removes an answer, and leaving the field without typing records nothing.
    if (text.trimmed().isEmpty() || text == shown) {
        field->setText(shown);
        return;
    }
    // Text that fails ParseValue is replaced by the recorded value and explained on the status
    // line, if a ShowStatus handler is set.
    if (!ParseValue(text, value)) {
        field->setText(shown);
        if (ShowStatus) {
            ShowStatus(
                tr(" \"%1\" is not a number: type the value you expect, such as 2.5").arg(text));
        }
        return;
    }
    kv::TAnswer a;
    a.Value = value;
    answer(i, a);
}

bool TExercisePanel::CheckAnswers() {
    const auto& exercise = FDoc.Experiment().Exercise;
    // Without a recorded solution there is nothing to mark, and no message is shown.
    if (!exercise || exercise->Solved.empty()) {
        return false;
    }
    FMarking = kv::MarkExercise(FDoc.Experiment().State());
    // The marks are shown, or hidden on failure, before any message box opens.
    FChecked = FMarking.Failure == kv::TMarkFailure::None;
    showAnswers(*exercise);
    if (!FChecked) {
        // Singular and negative-flow failures get fixed texts. Any other failure shows the error
        // text carried in the marking.
        const QString why = FMarking.Failure == kv::TMarkFailure::Singular ? tr("Singular matrix")
                            : FMarking.Failure == kv::TMarkFailure::NegativeFlow
                                ? tr("Negative flow arose during computation")
                                : FromStd(FMarking.Error);
        ShowMessageDialog(tr("The answers cannot be checked: the exercise's experiment cannot be "
                             "solved as it stands (%1).")
                              .arg(why),
                          mkError, mbOK, 0, this);
    }
    return FChecked;
}

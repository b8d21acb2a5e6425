/*
 * Edits an exercise: its title, instructions, solve method, the parts locked for the student, and
 * an ordered list of questions. Every edit goes into the working copy FExercise. Settings widgets
 * write through takeSettings, and the question fields write through takeFields into the question
 * of the list's current row. List items are texts rebuilt from that copy by listText, and they
 * carry the question's position. FShowing is set while code fills widgets, so the change signals
 * they emit do not write half-filled values back. accept takes the widgets once more and closes
 * only when Problem finds nothing.
 */
#include "exercisedialog.h"

#include "celltext.h"
#include "experiment.h"
#include "helpcontext.h"
#include "helpselector.h"
#include "modeltext.h"
#include "workarea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

namespace {

// The order of the Kind box's items; their data are the enum values, looked up with findData.
constexpr kv::TQuestionKind Kinds[] = {kv::TQuestionKind::Sign, kv::TQuestionKind::Value,
                                       kv::TQuestionKind::LargestContribution};
// Shown in the disabled tolerance box for questions that are not of the Value kind.
constexpr double DefaultTolerance = 0.1;

QString FromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// A label for field that names it for the keyboard (its access key moves
// the focus there) and for assistive technology.
QLabel* Buddy(const QString& caption, QWidget* field) {
    // Created without a parent; the form layout that receives it gives it one.
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    QString plain = caption;
    // "&Title:" becomes the accessible name "Title".
    field->setAccessibleName(plain.remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return label;
}

} // namespace

TExerciseDialog::TExerciseDialog(const std::optional<kv::TExercise>& exercise, int method,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ExerciseDialog"));
    setWindowTitle(tr("Edit Exercise"));
    SetHelpContext(this, WritingExerciseHelpContext);
    // The edited copy starts without the exercise's answers.
    if (exercise) {
        FExercise = *exercise;
        FExercise.Answers.clear();
    } else {
        // A new exercise takes the given method when it is a valid one, otherwise the default
        // method.
        FExercise.Method = kv::IsMethod(method) ? method : kv::DefaultMethod;
    }

    FTitle = new QLineEdit(this);
    FTitle->setObjectName(QStringLiteral("ExerciseTitle"));
    FTitle->setMaxLength(static_cast<int>(kv::MaxExerciseTitleChars));
    FInstructions = new QPlainTextEdit(this);
    FInstructions->setObjectName(QStringLiteral("ExerciseInstructions"));
    FInstructions->setTabChangesFocus(true);
    // The instructions box is fixed at five lines of the dialog's font.
    FInstructions->setFixedHeight(5 * fontMetrics().lineSpacing());
    FMethod = new QComboBox(this);
    FMethod->setObjectName(QStringLiteral("ExerciseMethod"));
    // Item i holds method i + 1 only if kv::Methods lists the methods in order from 1, as
    // setCurrentIndex(Method - 1) below assumes.
    for (const kv::TMethodFacts& m : kv::Methods) {
        FMethod->addItem(kv::TranslatedWord(m.Caption), m.Method);
    }
    FLockData = new QCheckBox(tr("&Database"), this);
    FLockClosure = new QCheckBox(tr("C&losure"), this);
    FLockShocks = new QCheckBox(tr("&Shocks"), this);
    FLockData->setAccessibleName(tr("Lock the database"));
    FLockClosure->setAccessibleName(tr("Lock the closure"));
    FLockShocks->setAccessibleName(tr("Lock the shocks"));

    auto* settings = new QFormLayout;
    settings->addRow(Buddy(tr("&Title:"), FTitle), FTitle);
    settings->addRow(Buddy(tr("&Instructions:"), FInstructions), FInstructions);
    settings->addRow(Buddy(tr("Solve &with:"), FMethod), FMethod);
    auto* locks = new QHBoxLayout;
    for (QCheckBox* box : {FLockData, FLockClosure, FLockShocks}) {
        locks->addWidget(box);
    }
    locks->addStretch(1);
    auto* locksLabel = new QLabel(tr("Locked for the student:"));
    settings->addRow(locksLabel, locks);

    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("QuestionList"));
    FList->setAccessibleName(tr("Questions"));
    FAdd = new QPushButton(tr("&Add"), this);
    FRemove = new QPushButton(tr("&Remove"), this);
    FUp = new QPushButton(tr("Move &Up"), this);
    FDown = new QPushButton(tr("Move Dow&n"), this);
    FAdd->setAccessibleName(tr("Add a question"));
    FRemove->setAccessibleName(tr("Remove the question"));
    FUp->setAccessibleName(tr("Move the question up"));
    FDown->setAccessibleName(tr("Move the question down"));
    auto* listButtons = new QVBoxLayout;
    for (QPushButton* button : {FAdd, FRemove, FUp, FDown}) {
        button->setAutoDefault(false);
        listButtons->addWidget(button);
    }
    listButtons->addStretch(1);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(FList, 1);
    listRow->addLayout(listButtons);

    FId = new QLineEdit(this);
    FId->setObjectName(QStringLiteral("QuestionId"));
    FId->setMaxLength(static_cast<int>(kv::MaxQuestionIdChars));
    FText = new QLineEdit(this);
    FText->setObjectName(QStringLiteral("QuestionText"));
    FText->setMaxLength(static_cast<int>(kv::MaxQuestionTextChars));
    FKind = new QComboBox(this);
    FKind->setObjectName(QStringLiteral("QuestionKind"));
    for (const kv::TQuestionKind kind : Kinds) {
        FKind->addItem(KindCaption(kind), static_cast<int>(kind));
    }
    FVariable = new QComboBox(this);
    FVariable->setObjectName(QStringLiteral("QuestionVariable"));
    // Variable v sits at index v - 1, which showQuestion relies on.
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        FVariable->addItem(kv::VariableLabel(v), v);
    }
    FTolerance = new QDoubleSpinBox(this);
    FTolerance->setObjectName(QStringLiteral("QuestionTolerance"));
    FTolerance->setDecimals(3);
    // The box never shows 0; takeFields stores a tolerance of 0 for questions that are not of the
    // Value kind.
    FTolerance->setRange(0.001, kv::MaxTolerance);
    FTolerance->setSingleStep(0.01);
    auto* question = new QFormLayout;
    question->addRow(Buddy(tr("&Question:"), FText), FText);
    question->addRow(Buddy(tr("&Kind:"), FKind), FKind);
    question->addRow(Buddy(tr("&Variable:"), FVariable), FVariable);
    question->addRow(Buddy(tr("Tol&erance (±, in the variable's units):"), FTolerance), FTolerance);
    question->addRow(Buddy(tr("Id (in &marks and kvsolve):"), FId), FId);

    auto* questions = new QGroupBox(tr("Questions"), this);
    auto* questionsLayout = new QVBoxLayout(questions);
    questionsLayout->addLayout(listRow, 1);
    questionsLayout->addLayout(question);

    FButtons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    FButtons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("OK: keep the exercise"));
    FButtons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    FButtons->button(QDialogButtonBox::Help)->setAccessibleName(tr("Help"));
    connect(FButtons, &QDialogButtonBox::accepted, this, &TExerciseDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &TExerciseDialog::reject);
    connect(FButtons, &QDialogButtonBox::helpRequested, this,
            [] { HelpSelector::ShowTopic(WritingExerciseHelpContext); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(questions, 1);
    layout->addWidget(FButtons);

    // The settings as they stand, then the questions.
    FShowing = true;
    FTitle->setText(FromStd(FExercise.Title));
    FInstructions->setPlainText(FromStd(FExercise.Instructions));
    FMethod->setCurrentIndex(FExercise.Method - 1);
    FLockData->setChecked(FExercise.Locked.Data);
    FLockClosure->setChecked(FExercise.Locked.Closure);
    FLockShocks->setChecked(FExercise.Locked.Shocks);
    for (std::size_t i = 0; i < FExercise.Questions.size(); ++i) {
        FList->addItem(listText(FExercise.Questions[i], static_cast<int>(i)));
    }
    FShowing = false;

    // Connected only after the widgets are filled, so the initial values write nothing back.
    connect(FTitle, &QLineEdit::textEdited, this, &TExerciseDialog::takeSettings);
    connect(FInstructions, &QPlainTextEdit::textChanged, this, &TExerciseDialog::takeSettings);
    connect(FMethod, &QComboBox::currentIndexChanged, this, &TExerciseDialog::takeSettings);
    for (QCheckBox* box : {FLockData, FLockClosure, FLockShocks}) {
        connect(box, &QCheckBox::toggled, this, &TExerciseDialog::takeSettings);
    }
    connect(FList, &QListWidget::currentRowChanged, this, &TExerciseDialog::showQuestion);
    connect(FAdd, &QPushButton::clicked, this, &TExerciseDialog::addQuestion);
    connect(FRemove, &QPushButton::clicked, this, &TExerciseDialog::removeQuestion);
    connect(FUp, &QPushButton::clicked, this, [this] { moveQuestion(-1); });
    connect(FDown, &QPushButton::clicked, this, [this] { moveQuestion(1); });
    connect(FId, &QLineEdit::textEdited, this, &TExerciseDialog::takeFields);
    connect(FText, &QLineEdit::textEdited, this, &TExerciseDialog::takeFields);
    connect(FKind, &QComboBox::currentIndexChanged, this, &TExerciseDialog::takeFields);
    connect(FVariable, &QComboBox::currentIndexChanged, this, &TExerciseDialog::takeFields);
    connect(FTolerance, &QDoubleSpinBox::valueChanged, this, &TExerciseDialog::takeFields);

    // showQuestion is called directly because an empty list stays at row -1 and emits no
    // currentRowChanged, which would leave the fields unset.
    FList->setCurrentRow(FExercise.Questions.empty() ? -1 : 0);
    showQuestion(FList->currentRow());
    // At least 40 average characters wide, whatever the size hint gives.
    resize(std::max(sizeHint().width(), 40 * fontMetrics().averageCharWidth()),
           sizeHint().height());
}

QString TExerciseDialog::KindCaption(kv::TQuestionKind kind) {
    // Any kind other than Value and LargestContribution, which here is Sign, gets the Sign
    // caption.
    switch (kind) {
    case kv::TQuestionKind::Value:
        return tr("Value (within a tolerance)");
    case kv::TQuestionKind::LargestContribution:
        return tr("Largest contribution (an exogenous variable)");
    default:
        return tr("Sign (up, down or unchanged)");
    }
}

QCheckBox* TExerciseDialog::LockBox(unsigned part) const {
    // chBaseData selects the database box and chClosure the closure box; any other part code gives
    // the shocks box.
    return part == kv::chBaseData ? FLockData : part == kv::chClosure ? FLockClosure : FLockShocks;
}

// i is 0-based: the second question, of the Value kind, reads "2. value of <name>: <text>".
QString TExerciseDialog::listText(const kv::TQuestion& q, int i) const {
    const QString kind = q.Kind == kv::TQuestionKind::Sign    ? tr("sign")
                         : q.Kind == kv::TQuestionKind::Value ? tr("value")
                                                              : tr("largest contribution");
    return tr("%1. %2 of %3: %4")
        .arg(i + 1)
        .arg(kind, FromStd(kv::VarName(q.Var)), FromStd(q.Text));
}

// Copies all settings at once, whichever widget changed; this is skipped while widgets are being
// filled.
void TExerciseDialog::takeSettings() {
    if (FShowing) {
        return;
    }
    FExercise.Title = FTitle->text().toStdString();
    FExercise.Instructions = FInstructions->toPlainText().toStdString();
    FExercise.Method = FMethod->currentData().toInt();
    FExercise.Locked = {FLockData->isChecked(), FLockClosure->isChecked(),
                        FLockShocks->isChecked()};
}

void TExerciseDialog::showQuestion(int i) {
    FShowing = true;
    const bool shown = i >= 0 && i < static_cast<int>(FExercise.Questions.size());
    // The tolerance box is left out here because whether it is enabled depends on the question's
    // kind.
    for (QWidget* field : std::initializer_list<QWidget*>{FId, FText, FKind, FVariable}) {
        field->setEnabled(shown);
    }
    if (shown) {
        const kv::TQuestion& q = FExercise.Questions[static_cast<std::size_t>(i)];
        FId->setText(FromStd(q.Id));
        FText->setText(FromStd(q.Text));
        FKind->setCurrentIndex(FKind->findData(static_cast<int>(q.Kind)));
        FVariable->setCurrentIndex(q.Var - 1);
        FTolerance->setValue(q.Kind == kv::TQuestionKind::Value ? q.Tolerance : DefaultTolerance);
        FTolerance->setEnabled(q.Kind == kv::TQuestionKind::Value);
    } else {
        FId->clear();
        FText->clear();
        FTolerance->setValue(DefaultTolerance);
        FTolerance->setEnabled(false);
    }
    FShowing = false;
    updateButtons();
}

// Writes every field into the current question, whichever field changed. The id is trimmed and the
// text is not. A question that is not of the Value kind keeps a tolerance of 0, and its list text
// is refreshed.
void TExerciseDialog::takeFields() {
    const int i = FList->currentRow();
    if (FShowing || i < 0 || i >= static_cast<int>(FExercise.Questions.size())) {
        return;
    }
    kv::TQuestion& q = FExercise.Questions[static_cast<std::size_t>(i)];
    q.Id = FId->text().trimmed().toStdString();
    q.Text = FText->text().toStdString();
    q.Kind = static_cast<kv::TQuestionKind>(FKind->currentData().toInt());
    q.Var = FVariable->currentData().toInt();
    q.Tolerance = q.Kind == kv::TQuestionKind::Value ? FTolerance->value() : 0.0;
    FTolerance->setEnabled(q.Kind == kv::TQuestionKind::Value);
    FList->item(i)->setText(listText(q, i));
}

// Nothing is added once MaxQuestions is reached; updateButtons also disables Add at that count.
void TExerciseDialog::addQuestion() {
    if (FExercise.Questions.size() >= kv::MaxQuestions) {
        return;
    }
    kv::TQuestion q;
    // The search starts after the count: with ids q1 and q3, a third question tries q3, which is
    // taken, then takes q4.
    for (int n = static_cast<int>(FExercise.Questions.size()) + 1;; ++n) {
        q.Id = "q" + std::to_string(n);
        if (!FExercise.Question(q.Id)) {
            break;
        }
    }
    // The variable of the question shown, as a start.
    const int current = FList->currentRow();
    if (current >= 0) {
        q.Var = FExercise.Questions[static_cast<std::size_t>(current)].Var;
    }
    // setCurrentRow below triggers showQuestion, which fills the fields from the new question.
    FExercise.Questions.push_back(q);
    const int i = static_cast<int>(FExercise.Questions.size()) - 1;
    FList->addItem(listText(q, i));
    FList->setCurrentRow(i);
    FText->setFocus();
}

void TExerciseDialog::removeQuestion() {
    const int i = FList->currentRow();
    if (i < 0 || i >= static_cast<int>(FExercise.Questions.size())) {
        return;
    }
    FExercise.Questions.erase(FExercise.Questions.begin() + i);
    // takeItem hands the item back to the caller, so it is deleted here.
    delete FList->takeItem(i);
    // List texts carry positions, so every item after the removed one is renumbered.
    for (int k = i; k < FList->count(); ++k) {
        FList->item(k)->setText(listText(FExercise.Questions[static_cast<std::size_t>(k)], k));
    }
    // Called directly in case the current row number stays the same after the removal and no
    // signal is emitted.
    showQuestion(FList->currentRow());
}

void TExerciseDialog::moveQuestion(int by) {
    const int i = FList->currentRow();
    const int j = i + by;
    const int n = static_cast<int>(FExercise.Questions.size());
    // Moving the first question up or the last one down does nothing.
    if (i < 0 || j < 0 || i >= n || j >= n) {
        return;
    }
    std::swap(FExercise.Questions[static_cast<std::size_t>(i)],
              FExercise.Questions[static_cast<std::size_t>(j)]);
    // Only the two swapped items change their numbers and texts.
    for (int k : {i, j}) {
        FList->item(k)->setText(listText(FExercise.Questions[static_cast<std::size_t>(k)], k));
    }
    FList->setCurrentRow(j);
}

void TExerciseDialog::updateButtons() {
    const int i = FList->currentRow();
    // With three questions and the last one current, Up is enabled and Down is disabled.
    const int n = FList->count();
    FRemove->setEnabled(i >= 0);
    FUp->setEnabled(i > 0);
    FDown->setEnabled(i >= 0 && i < n - 1);
    FAdd->setEnabled(n < static_cast<int>(kv::MaxQuestions));
}

// Returns the first problem found, or an empty string when there is none.
QString TExerciseDialog::Problem() const {
    if (QString::fromStdString(FExercise.Title).trimmed().isEmpty()) {
        return tr("The exercise has no title.");
    }
    // Counted in Unicode code points, so a character outside the basic plane counts once.
    if (QString::fromStdString(FExercise.Instructions).toUcs4().size() >
        static_cast<qsizetype>(kv::MaxInstructionsChars)) {
        return tr("The instructions are longer than %1 characters.").arg(kv::MaxInstructionsChars);
    }
    std::set<std::string> ids;
    for (std::size_t i = 0; i < FExercise.Questions.size(); ++i) {
        const kv::TQuestion& q = FExercise.Questions[i];
        const int n = static_cast<int>(i) + 1;
        if (QString::fromStdString(q.Text).trimmed().isEmpty()) {
            return tr("Question %1 has no text.").arg(n);
        }
        if (q.Id.empty()) {
            return tr("Question %1 has no id.").arg(n);
        }
        // Because of the set, the later of two questions sharing an id is the one reported.
        if (!ids.insert(q.Id).second) {
            return tr("Question %1 has the id \"%2\" of an earlier question.")
                .arg(n)
                .arg(FromStd(q.Id));
        }
    }
    return {};
}

void TExerciseDialog::accept() {
    // The widgets are read once more before the check, so the check sees what they currently show.
    takeSettings();
    takeFields();
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        // On a problem the message is shown and the dialog stays open for correction.
        ShowMessageDialog(problem, mkError, mbOK, 0, this);
        return;
    }
    QDialog::accept();
}

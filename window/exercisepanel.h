// The exercise panel beside the pages: the exercise's title, instructions and
// questions, each with its answer (sign buttons, a number field or a list of
// the exogenous variables) and whether it was a prediction. Once the
// exercise's solution has been computed, "Check answers" marks each answer
// right or wrong with the model's value, and "Why?" opens the variable's
// equations (the contributions for a largest-contribution question).
#pragma once

#include "exercise.h"

#include <QWidget>
#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TExperimentDoc;

class TExercisePanel : public QWidget {
    Q_OBJECT
public:
    explicit TExercisePanel(TExperimentDoc& doc, QWidget* parent = nullptr);

    // The controls of one question.
    struct TQuestionControls {
        QGroupBox* Box = nullptr;
        QLabel* Text = nullptr;
        QRadioButton* Up = nullptr; // sign
        QRadioButton* Down = nullptr;
        QRadioButton* Unchanged = nullptr;
        QButtonGroup* Signs = nullptr;
        QLineEdit* Value = nullptr;    // value
        QComboBox* Variable = nullptr; // largest contribution
        QLabel* State = nullptr;       // prediction or not
        QLabel* Mark = nullptr;        // right or wrong, after a check
        QPushButton* Why = nullptr;
    };
    int QuestionCount() const { return static_cast<int>(FQuestions.size()); }
    const TQuestionControls& Question(int i) const {
        return FQuestions[static_cast<std::size_t>(i)];
    }

    QLabel* TitleLabel() const { return FTitle; }
    QLabel* InstructionsLabel() const { return FInstructions; }
    QLabel* PhaseLabel() const { return FPhase; }
    QPushButton* CheckButton() const { return FCheck; }
    QLabel* SummaryLabel() const { return FSummary; }

    // Marks the answers (as Check answers does); false with a message when
    // the exercise's experiment cannot be solved.
    bool CheckAnswers();
    bool Checked() const { return FChecked; }
    const kv::TMarking& Marking() const { return FMarking; }

    // "Why?" of question q, with the marks of the answers.
    std::function<void(const kv::TMarking& marking, const kv::TQuestion& q)> ShowWhy;
    // A message for the status line.
    std::function<void(const QString& text)> ShowStatus;

    // The text shown for the model's answer to question q.
    static QString CorrectText(const kv::TQuestion& q, const kv::TQuestionMark& mark);

private:
    // The questions as the exercise has them now: built anew when they
    // changed, their answers and marks shown.
    void refresh();
    void rebuild(const kv::TExercise& exercise);
    void showAnswers(const kv::TExercise& exercise);
    void fillVariables(TQuestionControls& controls, const kv::TAnswer* answer);
    void answer(int i, const kv::TAnswer& given);
    void valueEdited(int i);

    TExperimentDoc& FDoc;
    QLabel* FTitle;
    QLabel* FInstructions;
    QLabel* FMethodLocks;
    QLabel* FPhase;
    QVBoxLayout* FQuestionsLayout;
    QPushButton* FCheck;
    QLabel* FSummary;
    std::vector<TQuestionControls> FQuestions;
    // What the questions were built for: the exercise without its answers.
    kv::TExercise FShown;
    bool FHasShown = false;
    bool FChecked = false;
    kv::TMarking FMarking;
};

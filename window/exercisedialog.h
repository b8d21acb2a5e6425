// Edit Exercise: the lecturer's window for an exercise's title, instructions,
// method, locks and questions. Questions are added, edited, removed and
// reordered; each asks for the sign or the value of a variable (chosen from
// the 52 with their descriptions) or for the exogenous variable contributing
// most to it. OK checks the exercise and keeps the window open, with a
// message, while something is missing.
#pragma once

#include "exercise.h"

#include <QDialog>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TExerciseDialog : public QDialog {
    Q_OBJECT
public:
    // exercise: the one to edit; none for a new exercise solved with method.
    TExerciseDialog(const std::optional<kv::TExercise>& exercise, int method,
                    QWidget* parent = nullptr);

    // The exercise as edited (answers are not part of it).
    const kv::TExercise& Exercise() const { return FExercise; }

    QLineEdit* TitleEdit() const { return FTitle; }
    QPlainTextEdit* InstructionsEdit() const { return FInstructions; }
    QComboBox* MethodBox() const { return FMethod; }
    QCheckBox* LockBox(unsigned part) const; // kv::chBaseData, chClosure or chShocks
    QListWidget* QuestionList() const { return FList; }
    QPushButton* AddButton() const { return FAdd; }
    QPushButton* RemoveButton() const { return FRemove; }
    QPushButton* UpButton() const { return FUp; }
    QPushButton* DownButton() const { return FDown; }
    QLineEdit* IdEdit() const { return FId; }
    QLineEdit* TextEdit() const { return FText; }
    QComboBox* KindBox() const { return FKind; }
    QComboBox* VariableBox() const { return FVariable; }
    QDoubleSpinBox* ToleranceBox() const { return FTolerance; }
    QDialogButtonBox* Buttons() const { return FButtons; }

    // What is missing for the exercise to be kept; empty when nothing is.
    QString Problem() const;

    static QString KindCaption(kv::TQuestionKind kind);

public slots:
    void accept() override;

private:
    void addQuestion();
    void removeQuestion();
    void moveQuestion(int by);
    // Shows question i (-1: none) in the fields below the list.
    void showQuestion(int i);
    // Takes the fields into the current question.
    void takeFields();
    void takeSettings();
    QString listText(const kv::TQuestion& q, int i) const;
    void updateButtons();

    kv::TExercise FExercise;
    bool FShowing = false; // fields being filled: their changes are not edits
    QLineEdit* FTitle;
    QPlainTextEdit* FInstructions;
    QComboBox* FMethod;
    QCheckBox* FLockData;
    QCheckBox* FLockClosure;
    QCheckBox* FLockShocks;
    QListWidget* FList;
    QPushButton* FAdd;
    QPushButton* FRemove;
    QPushButton* FUp;
    QPushButton* FDown;
    QLineEdit* FId;
    QLineEdit* FText;
    QComboBox* FKind;
    QComboBox* FVariable;
    QDoubleSpinBox* FTolerance;
    QDialogButtonBox* FButtons;
};

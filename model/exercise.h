// An exercise: the questions a lecturer poses about an experiment, the
// student's answers with the moment each was given, and the marking of the
// answers against the model. The correct answers are never kept: they come
// from solving the exercise's experiment with the exercise's method whenever
// the answers are marked.
#pragma once

#include "decompose.h"
#include "solve.h"
#include "variables.h"

#include <map>
#include <string>
#include <vector>

namespace kv {

enum class TQuestionKind {
    Sign,                // up, down or unchanged
    Value,               // a number, right within the question's tolerance
    LargestContribution, // the exogenous variable contributing most to the result
};

enum class TSign { Down, Unchanged, Up };

// A result counts as unchanged below this in absolute value: what three
// decimals show as zero.
inline constexpr double UnchangedBelow = 0.0005;
// Contributions whose absolute values lie within this of the largest are tied
// with it: three decimals cannot tell them apart.
inline constexpr double ContributionTie = 0.0005;

// Limits of what an exercise holds.
inline constexpr std::size_t MaxExerciseTitleChars = 200;
inline constexpr std::size_t MaxInstructionsChars = 20000;
inline constexpr std::size_t MaxQuestionTextChars = 2000;
inline constexpr std::size_t MaxQuestionIdChars = 40;
inline constexpr std::size_t MaxQuestions = 100;
inline constexpr double MaxTolerance = 1000;

struct TQuestion {
    std::string Id; // unique within the exercise
    std::string Text;
    TQuestionKind Kind = TQuestionKind::Sign;
    Variable Var = 1;
    double Tolerance = 0; // Value only: absolute, in the variable's units; above 0

    bool operator==(const TQuestion&) const = default;
};

// A student's answer; the question's kind says which of Sign, Value and Var
// it gives.
struct TAnswer {
    TSign Sign = TSign::Unchanged;
    double Value = 0;
    Variable Var = 0;           // the exogenous variable named
    std::string Given;          // when, ISO 8601 in UTC ("2026-03-14T10:22:05Z")
    bool BeforeSolution = true; // a prediction: given before the exercise's solution was shown

    bool operator==(const TAnswer&) const = default;
};

struct TExerciseLocks {
    bool Data = false;
    bool Closure = false;
    bool Shocks = false;

    bool operator==(const TExerciseLocks&) const = default;
};

struct TExercise {
    std::string Title;
    std::string Instructions;
    SolutionMethod Method = DefaultMethod; // 1..NumMethods
    TExerciseLocks Locked;
    std::vector<TQuestion> Questions;
    std::map<std::string, TAnswer> Answers; // by question id
    // When a solution with the exercise's method was first computed (ISO
    // 8601); empty before. From then on answers are no longer predictions.
    std::string Solved;

    bool operator==(const TExercise&) const = default;

    const TQuestion* Question(const std::string& id) const;
    const TAnswer* AnswerTo(const std::string& id) const;
};

// The time now, ISO 8601 in UTC to the second.
std::string IsoTimeNow();
// Whether text is an ISO 8601 date and time: "YYYY-MM-DDThh:mm[:ss[.fff]]"
// with an optional "Z" or offset "+hh:mm".
bool IsIsoTime(const std::string& text);

// The edited exercise with the answers of before kept for the questions that
// kept their id, kind and variable; the solved mark kept while the method
// stays the same.
TExercise WithAnswersKept(TExercise edited, const TExercise& before);

// The mark of one question.
struct TQuestionMark {
    bool Answered = false;
    bool Right = false;
    double Value = 0;                     // the variable's result in the solution
    TSign CorrectSign = TSign::Unchanged; // the sign of Value
    // LargestContribution: the exogenous variables whose contributions tie for
    // the largest absolute one, the largest first; Contribution is its value.
    std::vector<Variable> Largest;
    double Contribution = 0;
};

TSign SignOf(double result);

// Marks answer (null: not answered) to question q against solution sol, whose
// decomposition is used for the largest contribution (a solution without one
// marks such a question wrong and names no variable).
TQuestionMark MarkQuestion(const TQuestion& q, const TAnswer* answer, const TSolution& sol);

enum class TMarkFailure { None, Singular, NegativeFlow, Error };

struct TMarking {
    TMarkFailure Failure = TMarkFailure::None;
    std::string Error; // the model's message for Error
    // The exercise's experiment solved with its method (with its
    // decomposition), which the marks come from.
    TSolution Solution;
    std::vector<TQuestionMark> Marks; // one per question, in order
    int Score = 0;                    // right answers
    int Predicted = 0;                // answers given before the solution
    int PredictedRight = 0;
    // The latest stored solution (1..Count) with the exercise's method and
    // the same inputs, up to the rounding a solve leaves in the shocks; 0
    // when there is none.
    int StoredSolution = 0;
};

struct TExperimentState;

// Marks the answers of state's exercise (which it must have): its experiment
// as it stands now (database, closure and shocks) solved with the exercise's
// method, with options' check file (none by default).
TMarking MarkExercise(const TExperimentState& state, const TSolveOptions& options = {});

// The parts (TChange bits chBaseData, chClosure, chShocks) that state's
// exercise locks; 0 without an exercise.
unsigned LockedParts(const TExperimentState& state);

// The experiment as a lecturer hands it out: its database, closure, shocks and
// exercise, without stored solutions, results, updated database, answers or
// the solved mark.
TExperimentState HandOutState(const TExperimentState& state);

} // namespace kv

/*
 * Implements exercise lookup, ISO 8601 time stamps, carrying answers across an edit, and marking.
 * MarkExercise rebuilds the experiment from the state's current inputs, solves it with the
 * exercise's method, and marks each question against that fresh solution through MarkQuestion and
 * SignOf. It also finds the latest stored solution whose method and inputs match. LockedParts and
 * HandOutState derive what a student may change and what a student receives.
 */
#include "exercise.h"

#include "database.h"
#include "errors.h"
#include "experiment.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace kv {

// Linear search: with duplicate ids the first question wins, and an unknown id gives nullptr.
const TQuestion* TExercise::Question(const std::string& id) const {
    const auto it = std::find_if(Questions.begin(), Questions.end(),
                                 [&id](const TQuestion& q) { return q.Id == id; });
    return it == Questions.end() ? nullptr : &*it;
}

const TAnswer* TExercise::AnswerTo(const std::string& id) const {
    const auto it = Answers.find(id);
    return it == Answers.end() ? nullptr : &it->second;
}

// strftime returns 0 if the text does not fit, which would give an empty string; the fixed format
// needs 20 characters, so 32 suffices.
std::string IsoTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, n);
}

namespace {

// Reads count digits at text[at] into value; false when they are not all digits.
bool Digits(const std::string& text, std::size_t& at, int count, int& value) {
    // at is left on the first non-digit when this fails, and value keeps the digits read so far.
    value = 0;
    for (int i = 0; i < count; ++i, ++at) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') {
            return false;
        }
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

bool Expect(const std::string& text, std::size_t& at, char ch) {
    if (at < text.size() && text[at] == ch) {
        ++at;
        return true;
    }
    return false;
}

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

bool IsIsoTime(const std::string& text) {
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The date and hh:mm are mandatory; each step advances at only on success, so the chain stops
    // at the first mismatch.
    if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
        !Expect(text, at, '-') || !Digits(text, at, 2, day) || !Expect(text, at, 'T') ||
        !Digits(text, at, 2, hour) || !Expect(text, at, ':') || !Digits(text, at, 2, minute)) {
        return false;
    }
    // Seconds are optional; a fraction needs at least one digit, and any further digits are
    // skipped unread.
    if (Expect(text, at, ':')) {
        if (!Digits(text, at, 2, second)) {
            return false;
        }
        if (Expect(text, at, '.')) {
            int digit = 0;
            if (!Digits(text, at, 1, digit)) {
                return false;
            }
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                ++at;
            }
        }
    }
    // Ranges are checked only after all fields are read; second may be 60 for a leap second, and
    // February 29 passes only in leap years.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 60) {
        return false;
    }
    if (at == text.size() || (Expect(text, at, 'Z') && at == text.size())) {
        return true;
    }
    int offsetHours = 0, offsetMinutes = 0;
    // Anything after the time other than end or "Z" must be a "+hh:mm" or "-hh:mm" offset that
    // ends the text.
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) {
        return false;
    }
    ++at;
    return Digits(text, at, 2, offsetHours) && Expect(text, at, ':') &&
           Digits(text, at, 2, offsetMinutes) && at == text.size() && offsetHours <= 23 &&
           offsetMinutes <= 59;
}

// edited is taken by value and returned. Only answers in before whose id exists in both versions
// with the same Kind and Var survive, so a change of text or tolerance alone keeps the answer.
TExercise WithAnswersKept(TExercise edited, const TExercise& before) {
    edited.Answers.clear();
    for (const auto& [id, answer] : before.Answers) {
        const TQuestion* now = edited.Question(id);
        const TQuestion* then = before.Question(id);
        if (now && then && now->Kind == then->Kind && now->Var == then->Var) {
            edited.Answers[id] = answer;
        }
    }
    edited.Solved = edited.Method == before.Method ? before.Solved : std::string();
    return edited;
}

TSign SignOf(double result) {
    // 0.0004 gives Unchanged, while -0.0005 gives Down, since the bound is exclusive.
    if (std::fabs(result) < UnchangedBelow) {
        return TSign::Unchanged;
    }
    return result > 0 ? TSign::Up : TSign::Down;
}

TQuestionMark MarkQuestion(const TQuestion& q, const TAnswer* answer, const TSolution& sol) {
    TQuestionMark mark;
    mark.Answered = answer != nullptr;
    // Value and CorrectSign are filled even when the question is unanswered, so the marking can
    // show the right answer.
    mark.Value = sol.SolValue(q.Var);
    mark.CorrectSign = SignOf(mark.Value);
    switch (q.Kind) {
    case TQuestionKind::Sign:
        mark.Right = answer && answer->Sign == mark.CorrectSign;
        break;
    case TQuestionKind::Value: {
        // Inclusive, with room for the rounding of the difference itself.
        const double slack = 1e-9 * std::max(1.0, std::fabs(mark.Value));
        mark.Right = answer && std::fabs(answer->Value - mark.Value) <= q.Tolerance + slack;
        break;
    }
    case TQuestionKind::LargestContribution: {
        if (!sol.Decomposition) {
            break;
        }
        std::vector<std::pair<double, Variable>> parts; // |contribution|, variable
        // Only exogenous variables compete, each by the absolute value of its contribution to
        // q.Var.
        for (Variable j = 1; j <= NumVars; ++j) {
            if (!sol.SolEndo(j)) {
                parts.emplace_back(std::fabs((*sol.Decomposition)(q.Var, j)), j);
            }
        }
        if (parts.empty()) {
            break;
        }
        // Stable sort in descending order keeps the lower variable number first among equal sizes;
        // Contribution keeps that first one's signed value.
        std::stable_sort(parts.begin(), parts.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        const double largest = parts.front().first;
        mark.Contribution = (*sol.Decomposition)(q.Var, parts.front().second);
        for (const auto& [size, j] : parts) {
            // Every variable within ContributionTie of the largest counts as right, e.g. 1.2340
            // and 1.2336 tie.
            if (size >= largest - ContributionTie) {
                mark.Largest.push_back(j);
            }
        }
        mark.Right = answer && std::find(mark.Largest.begin(), mark.Largest.end(), answer->Var) !=
                                   mark.Largest.end();
        break;
    }
    }
    return mark;
}

namespace {

// A solve gives the exogenous variables their shocks back up to rounding.
constexpr double ShockRounding = 1e-9;

bool InputsAgree(const TSolutionInputs& a, const TSolutionInputs& b) {
    // Data edits and the exogenous list must match exactly; only shocks get a rounding allowance,
    // e.g. 1e-7 for a shock of 100.
    if (a.DataEdits != b.DataEdits || a.ExoList != b.ExoList) {
        return false;
    }
    for (Variable v = 1; v <= NumVars; ++v) {
        if (std::fabs(a.Shocks(v) - b.Shocks(v)) >
            ShockRounding * std::max(1.0, std::fabs(a.Shocks(v)))) {
            return false;
        }
    }
    return true;
}

} // namespace

TMarking MarkExercise(const TExperimentState& state, const TSolveOptions& options) {
    TMarking marking;
    // Without an exercise the marking is returned with Failure None and no marks.
    if (!state.Exercise) {
        return marking;
    }
    const TExercise& exercise = *state.Exercise;
    try {
        TExperiment E = ExperimentOf(InputsOf(state));
        E.SolveOptions = options;
        // Negative base data is reported before any solve is attempted.
        if (E.NegativeData()) {
            marking.Failure = TMarkFailure::NegativeFlow;
            return marking;
        }
        const SolveResult result = E.Solve(exercise.Method);
        if (result.singular || result.negativeFlow || E.Solutions.Count < 1) {
            marking.Failure =
                result.negativeFlow ? TMarkFailure::NegativeFlow : TMarkFailure::Singular;
            return marking;
        }
        // The solution just computed is the last one in E's own store.
        marking.Solution = E.Solutions.Items(E.Solutions.Count);
        // Searches from the latest stored solution down and stops at the first match.
        for (int k = state.Solutions.Count; k >= 1 && marking.StoredSolution == 0; --k) {
            const TSolution& stored = state.Solutions.Items(k);
            if (stored.Method == exercise.Method &&
                InputsAgree(stored.Inputs, marking.Solution.Inputs)) {
                marking.StoredSolution = k;
            }
        }
    } catch (const Exception& e) {
        marking.Failure = TMarkFailure::Error;
        marking.Error = e.message();
        return marking;
    }
    for (const TQuestion& q : exercise.Questions) {
        const TAnswer* answer = exercise.AnswerTo(q.Id);
        const TQuestionMark mark = MarkQuestion(q, answer, marking.Solution);
        // Score counts every right answer; Predicted and PredictedRight count only those given
        // before the solution.
        marking.Score += mark.Right ? 1 : 0;
        if (answer && answer->BeforeSolution) {
            ++marking.Predicted;
            marking.PredictedRight += mark.Right ? 1 : 0;
        }
        marking.Marks.push_back(mark);
    }
    return marking;
}

unsigned LockedParts(const TExperimentState& state) {
    if (!state.Exercise) {
        return 0;
    }
    const TExerciseLocks& locks = state.Exercise->Locked;
    return (locks.Data ? chBaseData : 0u) | (locks.Closure ? chClosure : 0u) |
           (locks.Shocks ? chShocks : 0u);
}

TExperimentState HandOutState(const TExperimentState& state) {
    TExperimentState out = state;
    // The updated database is reset to the base database.
    out.NewData = out.BaseData;
    for (Variable v = 1; v <= NumVars; ++v) {
        // Endogenous entries of the shock vector hold results, so they are cleared; exogenous
        // shocks stay as set.
        if (out.Closure.Endo(v)) {
            out.ShockVec(v) = 0; // the latest results
        }
    }
    out.Solutions = TSolutionStore{};
    out.Title = DefaultTitle(1);
    if (out.Exercise) {
        out.Exercise->Answers.clear();
        out.Exercise->Solved.clear();
    }
    return out;
}

} // namespace kv

/*
 * Implements the experiment object. Each mutator updates fields of the inherited state and then
 * reports the touched parts as TChange bits through changed(). Assign copies chosen parts from a
 * saved state and rebuilds the tableau for a new database without a negative flow. Solve runs
 * SolveModel in place on NewData and ShockVec, and stores a successful run with its inputs and
 * decomposition. InputsOf reduces a state to the inputs a solution records: data edits, exogenous
 * list and shocks. ExperimentOf turns such inputs back into an experiment.
 */
#include "experiment.h"

#include "decompose.h"
#include "errors.h"

#include <memory>

namespace kv {

TExperiment::TExperiment() {
    // Reset ends with changed(chAll), but no observer is set during construction, so nothing is
    // notified.
    Reset();
}

void TExperiment::Reset() {
    DefaultData(BaseData);
    NewData = BaseData;
    DefaultClosure(Closure);
    ShockVec.fill(0.0);
    Solutions = TSolutionStore{};
    BuildTableau(BaseData, Tableau);
    Title = DefaultTitle(1);
    Method = DefaultMethod;
    Exercise.reset();
    Sensitivity.reset();
    changed(chAll);
}

void TExperiment::Assign(const TExperimentState& state, unsigned parts) {
    if (parts & chBaseData) {
        BaseData = state.BaseData;
        // A database with a negative flow keeps the old tableau, and chTableau is not added.
        if (!NegativeData()) {
            try {
                // The tableau is built into a separate object and copied only once complete, so a
                // throw from BuildTableau leaves Tableau as it was.
                auto M = std::make_unique<Tableau_Real>();
                BuildTableau(BaseData, *M);
                Tableau = *M;
                parts |= chTableau;
            } catch (const Exception&) {
                // A database whose coefficients are undefined keeps the last
                // tableau; leaving the Data page reports it.
            }
        }
    }
    if (parts & chNewData) {
        NewData = state.NewData;
    }
    if (parts & chClosure) {
        Closure = state.Closure;
    }
    if (parts & chShocks) {
        ShockVec = state.ShockVec;
    }
    if (parts & chSolutions) {
        Solutions = state.Solutions;
    }
    if (parts & chTitle) {
        Title = state.Title;
    }
    if (parts & chExercise) {
        Exercise = state.Exercise;
    }
    if (parts & chSensitivity) {
        Sensitivity = state.Sensitivity;
    }
    if (parts & chMethod) {
        Method = state.Method;
    }
    // The caller's bits are reported as given, so chAll reports chTableau even when the tableau
    // was kept.
    changed(parts);
}

bool TExperiment::SetDataCell(int r, int c, double value) {
    BaseData(r, c) = value;
    // DeriveData recomputes the derived cells, and its result is returned as the negative-flow
    // flag. The tableau is not rebuilt here, so only chBaseData is reported.
    const bool negative = DeriveData(BaseData);
    changed(chBaseData);
    return negative;
}

bool TExperiment::NegativeData() const {
    return HasNegativeFlow(BaseData);
}

void TExperiment::RebuildTableau() {
    // This follows the same pattern as Assign: on a throw, Tableau is unchanged and no
    // notification is sent.
    auto M = std::make_unique<Tableau_Real>();
    BuildTableau(BaseData, *M);
    Tableau = *M;
    changed(chTableau);
}

int TExperiment::Exchange(int k, int j) {
    const int position = ExchangeVariables(Closure, k, j);
    changed(chClosure);
    return position;
}

void TExperiment::SetShock(Variable v, double value) {
    ShockVec(v) = value;
    changed(chShocks);
}

void TExperiment::SetTitle(const std::string& title) {
    Title = title;
    changed(chTitle);
}

void TExperiment::SetMethod(SolutionMethod method) {
    // Invalid or unchanged methods are dropped without a notification.
    if (IsMethod(method) && method != Method) {
        Method = method;
        changed(chMethod);
    }
}

void TExperiment::SetExercise(std::optional<TExercise> exercise) {
    Exercise = std::move(exercise);
    changed(chExercise);
}

void TExperiment::SetSensitivity(std::optional<TSensitivitySettings> settings) {
    Sensitivity = std::move(settings);
    changed(chSensitivity);
}

void TExperiment::Answer(const std::string& id, TAnswer answer) {
    // An answer is ignored without an exercise or for an id that is not one of its questions.
    if (!Exercise || !Exercise->Question(id)) {
        return;
    }
    const TAnswer* before = Exercise->AnswerTo(id);
    // Only Sign, Value and Var are compared, so a repeat differing only in Given counts as the
    // same answer.
    if (before && before->Sign == answer.Sign && before->Value == answer.Value &&
        before->Var == answer.Var) {
        return; // the same answer again
    }
    if (answer.Given.empty()) {
        answer.Given = IsoTimeNow();
    }
    // An empty Solved stamp marks the answer as a prediction made before the exercise's solution.
    answer.BeforeSolution = Exercise->Solved.empty();
    Exercise->Answers[id] = std::move(answer);
    changed(chExercise);
}

TSolutionInputs InputsOf(const TExperimentState& state) {
    TSolutionInputs inputs;
    inputs.DataEdits = DataEditsFromDefault(state.BaseData);
    inputs.ExoList = state.Closure.ExoList;
    for (Variable v = 1; v <= NumVars; ++v) {
        // Endogenous entries are recorded as 0 because ShockVec holds their results, not shocks.
        // An endogenous result of 2.5 is stored as 0.
        inputs.Shocks(v) = state.Closure.Endo(v) ? 0.0 : state.ShockVec(v);
    }
    return inputs;
}

TSolutionInputs TExperiment::CurrentInputs() const {
    return InputsOf(*this);
}

SolveResult TExperiment::Solve(SolutionMethod method) {
    // The inputs are captured before SolveModel, which writes results into ShockVec in place.
    TSolutionInputs inputs = CurrentInputs();
    auto decomposition = std::make_shared<TDecomposition>();
    SolveResult result;
    try {
        result = SolveModel(method, BaseData, NewData, ShockVec, Closure, decomposition.get(),
                            SolveOptions);
    } catch (...) {
        // An aborted call may have left a partly updated database behind.
        changed(chNewData | chShocks);
        // After any exception, the possibly altered NewData and ShockVec are reported and the
        // exception is rethrown; no solution is stored and the title is kept.
        throw;
    }
    unsigned parts = chNewData | chShocks;
    // A singular or negative-flow run, or a full store, still reports NewData and ShockVec but
    // stores nothing and keeps the title.
    if (!result.singular && !result.negativeFlow && Solutions.Count < MaxSolutions) {
        // The exercise is compared against the method as MethodRun gives it, the same value that
        // is stored with the solution.
        const SolutionMethod run = MethodRun(method);
        AddSolution(Solutions, Title, ShockVec, Closure.Endo, run, std::move(inputs),
                    std::move(decomposition));
        // The title is computed after AddSolution, so it sees the store with the new solution in
        // it.
        Title = NextDefaultTitle();
        parts |= chSolutions | chTitle;
        // Only the first qualifying solve stamps Solved; later ones leave it alone.
        if (Exercise && Exercise->Solved.empty() && Exercise->Method == run) {
            Exercise->Solved = IsoTimeNow();
            parts |= chExercise;
        }
    }
    changed(parts);
    return result;
}

void TExperiment::MoveSolutionLeft(int i) {
    kv::MoveSolutionLeft(Solutions, i);
    changed(chSolutions);
}

void TExperiment::MoveSolutionRight(int i) {
    kv::MoveSolutionRight(Solutions, i);
    changed(chSolutions);
}

void TExperiment::DeleteSolution(int i) {
    kv::DeleteSolution(Solutions, i);
    changed(chSolutions);
}

std::string TExperiment::NextDefaultTitle() const {
    // The number comes from SimCount, not from Count.
    return DefaultTitle(Solutions.SimCount + 1);
}

void TExperiment::changed(unsigned parts) {
    // An empty set of parts sends nothing, so an operation that changed nothing stays silent.
    if (FObserver && parts != 0) {
        FObserver(parts);
    }
}

// The tableau is not part of the state, so the result never contains chTableau.
unsigned DifferingParts(const TExperimentState& a, const TExperimentState& b) {
    unsigned parts = 0;
    parts |= a.BaseData == b.BaseData ? 0u : chBaseData;
    parts |= a.NewData == b.NewData ? 0u : chNewData;
    parts |= a.Closure == b.Closure ? 0u : chClosure;
    parts |= a.ShockVec == b.ShockVec ? 0u : chShocks;
    parts |= a.Solutions == b.Solutions ? 0u : chSolutions;
    parts |= a.Title == b.Title ? 0u : chTitle;
    parts |= a.Exercise == b.Exercise ? 0u : chExercise;
    parts |= a.Sensitivity == b.Sensitivity ? 0u : chSensitivity;
    parts |= a.Method == b.Method ? 0u : chMethod;
    return parts;
}

TExperiment ExperimentOf(const TSolutionInputs& inputs) {
    TExperiment E;
    // The edits are applied over the default database that the constructor's Reset put in place.
    for (const TDataEdit& edit : inputs.DataEdits) {
        E.BaseData(edit.Row, edit.Col) = edit.Value;
    }
    DeriveData(E.BaseData);
    E.NewData = E.BaseData;
    E.Closure = ClosureOf(inputs.ExoList);
    E.ShockVec = inputs.Shocks;
    // Assigning its own state with chBaseData rebuilds the tableau under the same negative-flow
    // check. E has no observer, so nothing is notified.
    E.Assign(E.State(), chBaseData); // the tableau of the edited database
    return E;
}

std::vector<TDataEdit> DataEditsFromDefault(const Data_Real& D) {
    // The default database is built once, on the first call.
    static const Data_Real defaults = [] {
        Data_Real d;
        DefaultData(d);
        return d;
    }();
    std::vector<TDataEdit> edits;
    for (int r = 1; r <= DataRows; ++r) {
        for (int c = 1; c <= DataCols; ++c) {
            // Only entered cells (EditMask) count, and the exact comparison records any change at
            // all.
            if (EditMask(r, c) && D(r, c) != defaults(r, c)) {
                edits.push_back({r, c, D(r, c)});
            }
        }
    }
    return edits;
}

} // namespace kv

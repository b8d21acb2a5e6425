// The solver against the solver as it was before it learnt to skip zeros:
// the dense elimination over all 39 columns, the system assembled from all 52
// columns of the tableau, every cell of the tableau checked, the check file's
// report rewritten at every update. Random experiments (data edits, closures,
// shocks, every method) must give the same flags, errors, results, updated
// databases, decompositions and check-file contents, bit for bit.
//
// Each experiment is solved by all five methods, with and without the
// decomposition. The suite runs 1,000 experiments (40 in a build with
// assertions); set KV_BITEXACT_EXPERIMENTS to run another number, e.g. 10000.
#include "model_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using kv::Data_Real;
using kv::NumEndo;
using kv::NumEqs;
using kv::NumExo;
using kv::NumVars;
using kv::RhsBlock;
using kv::SquareMatrix;
using kv::StepRhsCount;
using kv::Tableau_Real;
using kv::TClosure;
using kv::TDecomposition;
using kv::TStepParts;
using kv::Variable;
using kv::Variable_Real;

// The reference ---------------------------------------------------------------

// The elimination as the solver had it: every column searched for the pivot,
// every row tested for a non-zero in the pivot column.
template <class RowOp>
bool RefEliminate(SquareMatrix& A, kv::Vec1<int, NumEndo>& pivotRow, RowOp&& rowOp) {
    // Row i is searched across all columns for its largest absolute entry. The strict > keeps the
    // first column on ties, and because best starts at -1, a row of zeros still picks column 1
    // with best 0.
    for (int i = 1; i <= NumEndo; ++i) {
        double best = -1;
        int p = 1;
        for (int j = 1; j <= NumEndo; ++j) {
            if (std::fabs(A(i)(j)) > best) {
                best = std::fabs(A(i)(j));
                p = j;
            }
        }
        // A largest entry of 1e-6 or less counts as singular; A and the right-hand sides are then
        // left partly eliminated.
        if (best <= 0.000001) {
            return true;
        }
        // pivotRow is indexed by column: the unknown of column p is later read from row i.
        pivotRow(p) = i;
        // The non-zero columns of the pivot row are listed once, so each row update below touches
        // only those columns.
        kv::Vec1<int, NumEndo> cols;
        int count = 0;
        for (int j = 1; j <= NumEndo; ++j) {
            if (A(i)(j) != 0.0) {
                cols(++count) = j;
            }
        }
        // Every other row with a non-zero in column p is reduced; rows already zero there are
        // skipped and stay bit for bit as they were.
        for (int k = 1; k <= NumEndo; ++k) {
            if (k == i || A(k)(p) == 0.0) {
                continue;
            }
            // Example: A(k)(p) = 6 and A(i)(p) = 3 give f = 2, so row k loses twice row i.
            const double f = A(k)(p) / A(i)(p);
            for (int c = 1; c <= count; ++c) {
                const int j = cols(c);
                A(k)(j) = A(k)(j) - f * A(i)(j);
            }
            // Set to exactly 0 rather than the computed difference, so column p keeps a single
            // non-zero after this pivot.
            A(k)(p) = 0;
            // The same operation, with the same f, is applied to the right-hand sides.
            rowOp(k, i, f);
        }
    }
    return false;
}

// Goes through all 52 variables and copies the full column of each endogenous one into column
// EndoPos(v).
void RefAssemble(const Tableau_Real& M, const TClosure& closure, SquareMatrix& A) {
    for (Variable v = 1; v <= NumVars; ++v) {
        if (closure.Endo(v)) {
            for (int r = 1; r <= NumEqs; ++r) {
                A(r)(closure.EndoPos(v)) = M(r, v);
            }
        }
    }
}

bool RefLinearStep(const Tableau_Real& M, const TClosure& closure, Variable_Real& S,
                   TStepParts* parts) {
    auto A = std::make_unique<SquareMatrix>();
    RefAssemble(M, closure, *A);
    // Column 0 collects minus coefficient times step shock over every exogenous variable: the
    // whole right-hand side of the step.
    RhsBlock B{};
    for (Variable v = 1; v <= NumVars; ++v) {
        if (!closure.Endo(v)) {
            for (int r = 1; r <= NumEqs; ++r) {
                B(r)[0] = B(r)[0] - M(r, v) * S(v);
            }
        }
    }
    // Column j holds only the term of ExoList(j), so columns 1 to NumExo add up to column 0 in
    // exact arithmetic.
    for (int j = 1; j <= NumExo; ++j) {
        const Variable v = closure.ExoList(j);
        for (int r = 1; r <= NumEqs; ++r) {
            B(r)[static_cast<std::size_t>(j)] = 0 - M(r, v) * S(v);
        }
    }
    kv::Vec1<int, NumEndo> pivotRow;
    // Without parts only column 0 is needed; its operations are the same.
    const int columns = parts != nullptr ? StepRhsCount : 1;
    // A true return means singular; S and parts come back untouched.
    if (RefEliminate(*A, pivotRow, [&B, columns](int k, int i, double f) {
            for (int c = 0; c < columns; ++c) {
                B(k)
                [static_cast<std::size_t>(c)] =
                    B(k)[static_cast<std::size_t>(c)] - f * B(i)[static_cast<std::size_t>(c)];
            }
        })) {
        return true;
    }
    RhsBlock X;
    // After full elimination, each column's only non-zero lies in its pivot row, so unknown j is
    // that row's right-hand side divided by A(r)(j).
    for (int j = 1; j <= NumEndo; ++j) {
        const int r = pivotRow(j);
        for (int c = 0; c < columns; ++c) {
            X(j)
            [static_cast<std::size_t>(c)] =
                kv::CheckedDiv(B(r)[static_cast<std::size_t>(c)], (*A)(r)(j));
        }
    }
    // An endogenous variable's part j is its solution for column j. An exogenous variable has part
    // 0 everywhere except its own column, which gets its step shock.
    if (parts != nullptr) {
        for (int j = 1; j <= NumExo; ++j) {
            for (Variable v = 1; v <= NumVars; ++v) {
                (*parts)(j)(v) =
                    closure.Endo(v) ? X(closure.EndoPos(v))[static_cast<std::size_t>(j)] : 0.0;
            }
            (*parts)(j)(closure.ExoList(j)) = S(closure.ExoList(j));
        }
    }
    // Only endogenous entries are overwritten; the exogenous entries keep their step shocks, which
    // the next step uses again.
    for (Variable v = 1; v <= NumVars; ++v) {
        if (closure.Endo(v)) {
            S(v) = X(closure.EndoPos(v))[0];
        }
    }
    return false;
}

// Checks every cell, zeros included, not just the pattern's cells.
void RefBuildTableau(const Data_Real& D, Tableau_Real& M) {
    kv::BuildTableau(D, M);
    for (double m : M.Cells) {
        kv::CheckedResult(m);
    }
}

// The update as the solver had it; the report goes to report instead of the
// check file.
bool RefUpdate(Data_Real& D, const Variable_Real& S, std::optional<std::string>& report) {
    using namespace kv::var;
    // A flow grows by the sum of two percentage changes. Example: D = 200, a = 2 and b = 3 give
    // 0.01 * 200 * 105 = 210.
    auto grow = [&D](int r, int c, double a, double b) {
        D(r, c) = kv::CheckedResult(0.01 * D(r, c) * (100 + a + b));
    };
    grow(1, 1, S(p11), S(x11_1));
    grow(1, 2, S(p11), S(x11_2));
    grow(1, 3, S(p11), S(x11_3));
    grow(1, 4, S(p11), S(x11_4));
    grow(2, 1, S(p21), S(x21_1));
    grow(2, 2, S(p21), S(x21_2));
    grow(2, 3, S(p21), S(x21_3));
    grow(2, 4, S(p21), S(x21_4));
    grow(3, 1, S(p12), S(x12_1));
    grow(3, 2, S(p12), S(x12_2));
    grow(3, 3, S(p12), S(x12_3));
    grow(4, 1, S(p22), S(x22_1));
    grow(4, 2, S(p22), S(x22_2));
    grow(4, 3, S(p22), S(x22_3));
    grow(5, 1, S(x31_1), S(p31));
    grow(5, 2, S(x31_2), S(p31));
    grow(6, 1, S(x32_1), S(p32_1));
    grow(6, 2, S(x32_2), S(p32_2));
    grow(8, 1, S(y11_1), S(p11));
    grow(8, 2, S(y11_2), S(p11));
    grow(9, 1, S(y21_1), S(p21));
    grow(9, 2, S(y21_2), S(p21));
    // Taken before DeriveData so the check can compare them with the values DeriveData recomputes.
    const double remembered[4] = {D(6, 1), D(6, 2), D(1, 4), D(2, 4)};
    D(10, 2) = kv::CheckedResult(0.01 * D(10, 2) * (100 + S(x11_4) + S(p11) - S(v1)));
    D(11, 2) = kv::CheckedResult(0.01 * D(11, 2) * (100 + S(x21_4) + S(p21) - S(v2)));
    D(10, 1) = D(1, 4) - D(10, 2);
    D(11, 1) = D(2, 4) - D(11, 2);
    // The import totals are rebuilt as row sums, and g1 and g2 are their percentage growth.
    // Example: 50 growing to 55 gives g1 = 10.
    const double oldImp1 = D(10, 3);
    const double oldImp2 = D(11, 3);
    D(10, 3) = D(3, 1) + D(3, 2) + D(3, 3);
    D(11, 3) = D(4, 1) + D(4, 2) + D(4, 3);
    const double g1 = kv::CheckedResult((kv::CheckedDiv(D(10, 3), oldImp1) - 1) * 100);
    const double g2 = kv::CheckedResult((kv::CheckedDiv(D(11, 3), oldImp2) - 1) * 100);
    D(3, 6) = kv::CheckedResult(0.01 * D(3, 6) * (100 + g1 - S(t1)));
    D(4, 6) = kv::CheckedResult(0.01 * D(4, 6) * (100 + g2 - S(t2)));
    D(3, 5) = D(3, 6) - D(10, 3);
    D(4, 5) = D(4, 6) - D(11, 3);
    // DeriveData's return is the negative-flow flag; every cell is then checked, in cell order.
    const bool negativeFlow = kv::DeriveData(D);
    for (double v : D.Cells) {
        kv::CheckedResult(v);
    }
    const char* const labels[4] = {"cap1 update error", "cap2 update error", "exp1 update error",
                                   "exp2 update error"};
    const double recomputed[4] = {D(6, 1), D(6, 2), D(1, 4), D(2, 4)};
    // The report is reset to empty at every update, so an update whose checks all hold leaves an
    // empty report.
    report.emplace();
    for (int k = 0; k < 4; ++k) {
        // Each of the four values that moved by more than 1e-6 adds one line ending in CRLF: the
        // label, then both values in %12.4f.
        if (std::fabs(remembered[k] - recomputed[k]) > 0.000001) {
            char line[128];
            std::snprintf(line, sizeof line, "%s%12.4f%12.4f\r\n", labels[k], remembered[k],
                          recomputed[k]);
            *report += line;
        }
    }
    return negativeFlow;
}

kv::SolveResult RefEuler(int n, const Data_Real& base, Data_Real& work, Variable_Real& vec,
                         const TClosure& closure, TDecomposition* decomposition,
                         std::optional<std::string>& report) {
    // C holds each variable's cumulative growth factor, starting at 1; DelB is summed instead and
    // starts at 0.
    Variable_Real C;
    C.fill(1.0);
    C(kv::DelB) = 0;
    Variable_Real S;
    // An exogenous shock is split into n equal compounding steps. Example: vec = 21 and n = 2 give
    // 100 * (exp(ln 1.21 / 2) - 1) = 10, and two steps of 10% compound to 21%. DelB is simply
    // divided by n.
    for (Variable v = 1; v <= NumVars; ++v) {
        if (!closure.Endo(v)) {
            S(v) = v == kv::DelB
                       ? vec(v) / n
                       : kv::CheckedResult(
                             100 * (kv::CheckedExp(kv::CheckedLn(1 + vec(v) / 100) / n) - 1));
        }
    }
    auto parts = std::make_unique<TStepParts>();
    auto sum = std::make_unique<TDecomposition>();
    work = base;
    kv::SolveResult res;
    auto M = std::make_unique<Tableau_Real>();
    // Each step rebuilds the tableau from the database that the previous step updated.
    for (int step = 1; step <= n; ++step) {
        RefBuildTableau(work, *M);
        if (RefLinearStep(*M, closure, S, decomposition != nullptr ? parts.get() : nullptr)) {
            res.singular = true;
            break;
        }
        // On a negative flow the loop stops after the update, so work keeps the updated database.
        if (RefUpdate(work, S, report)) {
            res.negativeFlow = true;
            break;
        }
        // C(v) still holds the growth before this step, which turns the step's percentage parts
        // into percentages of the base. Example: steps of 10 and 10 give C = 1.21, and 21 = 10 * 1
        // + 10 * 1.1.
        for (Variable v = 1; v <= NumVars; ++v) {
            if (decomposition != nullptr && closure.Endo(v)) {
                const double weight = v == kv::DelB ? 1.0 : C(v);
                for (int j = 1; j <= NumExo; ++j) {
                    (*sum)(v, closure.ExoList(j)) += weight * (*parts)(j)(v);
                }
            }
        }
        // Every variable compounds, exogenous ones too; DelB adds its step change instead.
        for (Variable v = 1; v <= NumVars; ++v) {
            C(v) = v == kv::DelB ? C(v) + S(v) : kv::CheckedResult((S(v) / 100 + 1) * C(v));
        }
    }
    res.success = !res.singular && !res.negativeFlow;
    // vec and the decomposition are written only on success; after a break both keep what they
    // held.
    if (res.success) {
        for (Variable v = 1; v <= NumVars; ++v) {
            // Example: C = 1.21 gives 21.
            vec(v) = v == kv::DelB ? C(v) : kv::CheckedResult((C(v) - 1) * 100);
        }
        if (decomposition != nullptr) {
            // Endogenous contributions are checked for finite values; an exogenous variable gets
            // its own total change on the diagonal.
            for (Variable v = 1; v <= NumVars; ++v) {
                if (closure.Endo(v)) {
                    for (double c : sum->Contribution(v)) {
                        kv::CheckedResult(c);
                    }
                } else {
                    (*sum)(v, v) = vec(v);
                }
            }
            *decomposition = *sum;
        }
    }
    return res;
}

kv::SolveResult RefSolve(int method, const Data_Real& base, Data_Real& newData, Variable_Real& vec,
                         const TClosure& closure, TDecomposition* decomposition,
                         std::optional<std::string>& report) {
    if (method >= 1 && method <= 3) {
        // Methods 1 to 3 are Euler with 1, 4 and 16 steps.
        const int n = method == 1 ? 1 : method == 2 ? 4 : 16;
        return RefEuler(n, base, newData, vec, closure, decomposition, report);
    }
    // Any other method runs Euler with m, 2m and 4m steps; m is 8 for method 5, giving 8, 16 and
    // 32, and 2 otherwise.
    const int m = method == 5 ? 8 : 2;
    auto T = std::make_unique<Data_Real>();
    // Every run starts from the same shocks in vec, and T is a scratch database shared by the
    // three runs.
    Variable_Real V[3] = {vec, vec, vec};
    auto D = std::make_unique<TDecomposition[]>(3);
    kv::SolveResult res;
    for (int run = 0; run < 3; ++run) {
        res = RefEuler(m << run, base, *T, V[run], closure,
                       decomposition != nullptr ? &D[run] : nullptr, report);
        // The first failed run ends the solve with its flags, and vec and newData stay as they
        // were given.
        if (!res.success) {
            return res;
        }
    }
    // Example: V1 = 9, V2 = 9.5 and V3 = 9.75 give (78 - 57 + 9) / 3 = 10.
    const Variable_Real extrapolated = kv::ExtrapolateResults(V[0], V[1], V[2]);
    if (decomposition != nullptr) {
        for (Variable v = 1; v <= NumVars; ++v) {
            D[0].Contribution(v) = kv::ExtrapolateResults(
                D[0].Contribution(v), D[1].Contribution(v), D[2].Contribution(v));
        }
    }
    // The extrapolated changes are applied to the base in one update. vec and newData are assigned
    // only after it returns, so a raise leaves them unchanged.
    Data_Real updated = base;
    res.negativeFlow = RefUpdate(updated, extrapolated, report);
    vec = extrapolated;
    newData = updated;
    if (decomposition != nullptr) {
        *decomposition = D[0];
    }
    return res;
}

// The comparison -----------------------------------------------------------------

// What a solve gave: its flags or its error, and what it left in its outputs.
struct Outcome {
    kv::SolveResult res;
    std::string error; // the error's class, empty when none was raised
    Variable_Real vec;
    Data_Real newData;
    // Allocated for every outcome, whether or not the solve fills it.
    std::unique_ptr<TDecomposition> decomposition = std::make_unique<TDecomposition>();
};

// The outputs start from the experiment's shocks and NewData, so a failed solve is compared on
// what it leaves there.
template <class Solve> Outcome OutcomeOf(const kv::TExperiment& E, bool decomposed, Solve&& solve) {
    Outcome o;
    o.vec = E.ShockVec;
    o.newData = E.NewData;
    try {
        o.res = solve(o.vec, o.newData, decomposed ? o.decomposition.get() : nullptr);
    } catch (const kv::Exception& e) {
        o.error = e.className();
    }
    return o;
}

// A byte comparison tells -0 from 0 and treats identical NaNs as equal, which == does not.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Where two outcomes differ, in words; empty when they do not.
std::string Difference(const Outcome& a, const Outcome& b, bool decomposed) {
    // Differences are checked in a fixed order, and only the first one found is named.
    if (a.error != b.error) {
        return "error " + a.error + " against " + b.error;
    }
    if (a.res.success != b.res.success || a.res.singular != b.res.singular ||
        a.res.negativeFlow != b.res.negativeFlow) {
        return "flags";
    }
    for (Variable v = 1; v <= NumVars; ++v) {
        if (!SameBits(a.vec(v), b.vec(v))) {
            return "result of " + kv::VarName(v);
        }
    }
    for (std::size_t c = 0; c < a.newData.Cells.size(); ++c) {
        if (!SameBits(a.newData.Cells[c], b.newData.Cells[c])) {
            return "updated database cell " + std::to_string(c);
        }
    }
    if (decomposed && !SameBits(*a.decomposition, *b.decomposition)) {
        return "decomposition";
    }
    return {};
}

int ExperimentCount() {
    // When set, the variable overrides both defaults; its text is read with atoi.
    if (const char* n = std::getenv("KV_BITEXACT_EXPERIMENTS")) {
        return std::atoi(n);
    }
#ifdef NDEBUG
    return 1000;
#else
    return 40;
#endif
}

// Experiments as a student could set them up, and beyond: a few edits of
// entered cells (a negative flow is solved as well), exchanges, shocks
// mostly within the Shocks page's range, now and then one of -100.
class TRandomExperiments {
public:
    // Collects every cell that EditMask marks, and the edits pick among these.
    explicit TRandomExperiments(unsigned seed) : FRng(seed) {
        for (int r = 1; r <= kv::DataRows; ++r) {
            for (int c = 1; c <= kv::DataCols; ++c) {
                if (kv::EditMask(r, c)) {
                    FEntered.emplace_back(r, c);
                }
            }
        }
    }

    // The next experiment in E (its solve options kept).
    void Next(kv::TExperiment& E) {
        // The options are saved and restored around Reset, so the experiment keeps its check-file
        // path.
        const kv::TSolveOptions options = E.SolveOptions;
        E.Reset();
        E.SolveOptions = options;
        // Below(4) gives 0 to 3 because Unit stays below 1, so at most three cells are edited.
        for (int e = Below(4); e > 0; --e) {
            const auto [r, c] = FEntered[static_cast<std::size_t>(Below(FEntered.size()))];
            E.BaseData(r, c) = PageValue(E.BaseData(r, c), -100, 500);
        }
        // The derived cells are recomputed after the edits, and NewData starts equal to the edited
        // base.
        kv::DeriveData(E.BaseData);
        E.NewData = E.BaseData;
        for (int e = Below(4); e > 0; --e) {
            // At most three exchanges, at random list positions that each start at 1.
            kv::ExchangeVariables(E.Closure, 1 + Below(NumEndo), 1 + Below(NumExo));
        }
        for (int j = 1; j <= NumExo; ++j) {
            const double u = Unit();
            // 40% of shocks are 0, 50% are uniform in [-20, 20] rounded to hundredths, and 10% are
            // a page value around 10 within [-99, 500].
            E.ShockVec(E.Closure.ExoList(j)) = u < 0.4 ? 0.0
                                               : u < 0.9
                                                   ? std::round((Unit() * 40 - 20) * 100) / 100
                                                   : PageValue(10, -99, 500);
        }
        if (Unit() < 0.03) { // no step shock: an error in every method
            E.ShockVec(E.Closure.ExoList(1 + Below(NumExo))) = -100;
        }
    }

private:
    double Unit() { return FUnit(FRng); }
    int Below(std::size_t n) { return static_cast<int>(Unit() * static_cast<double>(n)); }
    // Values a student types: mostly near the defaults, sometimes at the limits.
    double PageValue(double current, double lo, double hi) {
        // 10% each go to lo, to hi and to 0; otherwise the result is current times a factor in
        // [0.5, 1.5). Example: current 80 with factor 0.75 gives 60. The value is then rounded to
        // hundredths and clamped.
        const double u = Unit();
        const double v = u < 0.1 ? lo : u < 0.2 ? hi : u < 0.3 ? 0.0 : current * (0.5 + Unit());
        return std::clamp(std::round(v * 100) / 100, lo, hi);
    }

    std::mt19937 FRng;
    std::uniform_real_distribution<double> FUnit{0.0, 1.0};
    std::vector<std::pair<int, int>> FEntered;
};

TEST_F(ModelTest, RandomExperimentsSolveAsTheDenseSolverDidBitForBit) {
    TRandomExperiments random(20270301);
    // Kept across experiments and methods: a solve that raises before any update leaves report
    // empty, and the file must still hold the earlier text.
    std::optional<std::string> temHolds; // what the check file holds, once written
    int outcomes[4] = {};                // success, singular, negative flow, error
    const int experiments = ExperimentCount();
    for (int trial = 0; trial < experiments; ++trial) {
        random.Next(E);
        for (int method = 1; method <= 5; ++method) {
            const std::string where =
                "experiment " + std::to_string(trial) + ", method " + std::to_string(method);
            std::optional<std::string> report;
            // Both the reference and the solver run with the decomposition here, and only the
            // solver writes the fixture's check file.
            const Outcome ref = OutcomeOf(E, true, [&](Variable_Real& vec, Data_Real& nd, auto* d) {
                return RefSolve(method, E.BaseData, nd, vec, E.Closure, d, report);
            });
            const Outcome split =
                OutcomeOf(E, true, [&](Variable_Real& vec, Data_Real& nd, auto* d) {
                    return kv::SolveModel(method, E.BaseData, nd, vec, E.Closure, d,
                                          E.SolveOptions);
                });
            ASSERT_EQ(Difference(split, ref, true), "") << where;
            // The check file holds the report of the last update made.
            if (report) {
                temHolds = report;
            }
            if (temHolds) {
                ASSERT_EQ(TemContents(), *temHolds) << where;
            }
            // The reference report from the plain run is not compared. The plain solve gets
            // default options, whose empty CheckFile writes no file.
            std::optional<std::string> unused;
            const Outcome refPlain =
                OutcomeOf(E, false, [&](Variable_Real& vec, Data_Real& nd, auto*) {
                    return RefSolve(method, E.BaseData, nd, vec, E.Closure, nullptr, unused);
                });
            const Outcome plain =
                OutcomeOf(E, false, [&](Variable_Real& vec, Data_Real& nd, auto*) {
                    return kv::SolveModel(method, E.BaseData, nd, vec, E.Closure);
                });
            ASSERT_EQ(Difference(plain, refPlain, false), "") << where << ", no decomposition";
            // Each method's outcome is counted by the reference's result: an error first, then
            // singular, then negative flow.
            ++outcomes[!ref.error.empty()     ? 3
                       : ref.res.singular     ? 1
                       : ref.res.negativeFlow ? 2
                                              : 0];
        }
    }
    // The experiments must reach every kind of outcome, or they test little.
    for (int k = 0; k < 4; ++k) {
        // Integer division: with 1000 experiments, each kind needs more than 10 of the 5000 method
        // outcomes.
        EXPECT_GT(outcomes[k], experiments / 100) << "outcome " << k;
    }
    RecordProperty("outcomes", std::to_string(outcomes[0]) + "/" + std::to_string(outcomes[1]) +
                                   "/" + std::to_string(outcomes[2]) + "/" +
                                   std::to_string(outcomes[3]));
}

// Solves share nothing: the same experiments solved on four threads at once
// give what they give one after the other, bit for bit.
TEST_F(ModelTest, SolvesOnSeveralThreadsGiveWhatTheyGiveOneByOne) {
    TRandomExperiments random(20270302);
    std::vector<kv::TExperiment> experiments(40);
    for (kv::TExperiment& e : experiments) {
        // Empty options mean no check file, so the threads share no file.
        e.SolveOptions = {};
        random.Next(e);
    }
    // Thread first takes experiments first, first + step, and so on, so each slot k * 5 + method -
    // 1 is written by one thread only.
    auto solveAll = [&experiments](std::size_t first, std::size_t step,
                                   std::vector<Outcome>& outcomes) {
        for (std::size_t k = first; k < experiments.size(); k += step) {
            const kv::TExperiment& e = experiments[k];
            for (int method = 1; method <= 5; ++method) {
                outcomes[k * 5 + static_cast<std::size_t>(method - 1)] =
                    OutcomeOf(e, true, [&](Variable_Real& vec, Data_Real& nd, auto* d) {
                        return kv::SolveModel(method, e.BaseData, nd, vec, e.Closure, d);
                    });
            }
        }
    };
    std::vector<Outcome> alone(experiments.size() * 5);
    // The one-by-one results are solved on this thread before any other thread starts.
    solveAll(0, 1, alone);
    std::vector<Outcome> together(experiments.size() * 5);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        // std::ref makes every thread fill the one together vector instead of a copy.
        threads.emplace_back(solveAll, t, 4, std::ref(together));
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (std::size_t k = 0; k < alone.size(); ++k) {
        ASSERT_EQ(Difference(together[k], alone[k], true), "") << "solve " << k;
    }
}

} // namespace

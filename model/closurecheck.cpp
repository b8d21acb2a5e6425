/*
 * Diagnoses a closure whose matrix of endogenous columns is singular or badly conditioned, and
 * puts the diagnosis into words for the student. CheckClosure assembles that matrix, asks the
 * solve's own Gauss-Jordan elimination whether it is singular, and takes a condition estimate from
 * a full-pivoting LU; a sound closure returns at once. Otherwise the null or nearly null
 * directions come from the LU kernel or from an SVD, equations with an all-zero row are collected,
 * and every single exchange is tried on a copy of the closure. Explain builds sentences from these
 * findings, which are stored both as translatable text and in English.
 */
#include "closurecheck.h"

#include "solve.h"

#include <Eigen/Dense>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace kv {

namespace {

using Matrix39 = Eigen::Matrix<double, NumEndo, NumEndo>;

// The smallest pivot the elimination accepts is an absolute size; the
// rank-revealing decomposition is told the same.
constexpr double PivotTolerance = 0.000001;

// Copies the 1-based SquareMatrix into a 0-based fixed-size Eigen matrix, so row r-1 is still
// equation r and column k-1 is still endogenous position k.
Matrix39 ToEigen(const SquareMatrix& A) {
    Matrix39 m;
    for (int i = 1; i <= NumEndo; ++i) {
        for (int j = 1; j <= NumEndo; ++j) {
            m(i - 1, j - 1) = A(i)(j);
        }
    }
    return m;
}

// The full-pivoting LU with an absolute pivot threshold.
void Decompose(Eigen::FullPivLU<Matrix39>& lu, const Matrix39& m) {
    // Eigen's threshold is relative to the largest pivot. Dividing by maxPivot makes the effective
    // cut-off the absolute PivotTolerance: a largest pivot of 1000 gives a threshold of 1e-9, so
    // pivots below 1e-6 count as zero for rank, isInvertible and kernel. A zero matrix keeps
    // Eigen's default, and the callers test maxPivot first.
    lu.compute(m);
    const double maxPivot = lu.maxPivot();
    if (maxPivot > 0) {
        lu.setThreshold(PivotTolerance / maxPivot);
    }
}

// 1 / (reciprocal condition estimate), or 0 for a rank-deficient matrix.
double ConditionOf(const Eigen::FullPivLU<Matrix39>& lu) {
    // A zero or rank-deficient matrix gets 0, which IsUnreliable counts as unreliable.
    if (lu.maxPivot() == 0 || !lu.isInvertible()) {
        return 0;
    }
    const double rc = lu.rcond();
    // A zero rcond, or one whose inverse is not finite, also yields 0, so callers never see
    // infinity or NaN.
    const double cond = rc > 0 ? 1 / rc : 0;
    return std::isfinite(cond) ? cond : 0;
}

// 0 stands for an estimate beyond any bound, so it is unreliable along with anything above
// UnreliableCondition.
bool IsUnreliable(double cond) {
    return cond == 0 || cond > UnreliableCondition;
}

// A direction over the endogenous positions as weights of the variables,
// scaled so that the largest weight is +1.
Variable_Real ScaledDirection(const Eigen::Matrix<double, NumEndo, 1>& z, const TClosure& cl) {
    // Divides by the entry of largest magnitude, so that entry becomes exactly +1 even when it is
    // negative: z = (0.5, -2, 1) gives top 1 and weights (-0.25, 1, -0.5). A zero vector returns
    // all-zero weights. Position i+1 is mapped to its variable through the closure, so exogenous
    // variables keep weight 0.
    Eigen::Index top = 0;
    z.cwiseAbs().maxCoeff(&top);
    Variable_Real w{};
    if (z(top) == 0) {
        return w;
    }
    for (int i = 0; i < NumEndo; ++i) {
        const double scaled = z(i) / z(top);
        // Tiny weights become exactly 0 because DirectionSentence names every variable whose
        // weight is nonzero.
        w(cl.EndoVar(i + 1)) = std::fabs(scaled) < NegligibleWeight ? 0.0 : scaled;
    }
    return w;
}

std::vector<Variable_Real> NullDirections(const Matrix39& m, const Eigen::FullPivLU<Matrix39>& lu,
                                          const TClosure& cl) {
    std::vector<Variable_Real> dirs;
    // With exact rank deficiency there is one direction per kernel column, so the number of
    // directions equals the nullity. Testing maxPivot covers the zero matrix.
    if (lu.maxPivot() == 0 || lu.rank() < NumEndo) {
        const Eigen::MatrixXd kernel = lu.kernel();
        for (Eigen::Index c = 0; c < kernel.cols(); ++c) {
            dirs.push_back(ScaledDirection(kernel.col(c), cl));
        }
        return dirs;
    }
    // Nearly singular: the directions of the smallest singular values.
    const Eigen::JacobiSVD<Matrix39> svd(m, Eigen::ComputeFullV);
    const auto& sigma = svd.singularValues();
    for (int i = 0; i < NumEndo; ++i) {
        // Singular values come in decreasing order. Each value within a factor UnreliableCondition
        // of the largest is skipped, and the smallest is always kept, so the list is never empty:
        // sigma(0) = 1 and sigma(38) = 1e-11 give 0.1 <= 1, which is kept.
        if (i == NumEndo - 1 || sigma(i) * UnreliableCondition <= sigma(0)) {
            dirs.push_back(ScaledDirection(svd.matrixV().col(i), cl));
        }
    }
    return dirs;
}

std::string FormatNumber(double x) {
    char text[32];
    // Four significant digits in general format, for example "4.491e+10".
    const auto res = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 4);
    return std::string(text, res.ptr);
}

std::vector<std::string> Names(const std::vector<Variable>& vars) {
    std::vector<std::string> names;
    for (Variable v : vars) {
        names.push_back(VarName(v));
    }
    return names;
}

// Chooses among four sentence shapes: a single variable; several variables with equal weights that
// are all nominal (the price level); equal weights otherwise; or the listed proportions. nearly
// selects the wording for an unreliable closure. Because the largest weight is +1, equal means
// every nonzero weight is within 1e-6 of 1.
TText DirectionSentence(const Variable_Real& w, bool nearly) {
    std::vector<Variable> vars;
    bool equal = true;
    bool nominal = true;
    for (Variable v = 1; v <= NumVars; ++v) {
        if (w(v) != 0) {
            vars.push_back(v);
            equal = equal && std::fabs(w(v) - 1) <= 1e-6;
            nominal = nominal && IsNominal(v);
        }
    }
    const TText list = WordList(Names(vars));
    if (vars.size() == 1) {
        return TText(nearly ? KV_TEXT_NOOP("kv", "Almost nothing in this closure fixes %1: it can "
                                                 "take any value while breaking the equations "
                                                 "only very slightly.")
                            : KV_TEXT_NOOP("kv", "Nothing in this closure fixes %1: it can take "
                                                 "any value without breaking any equation."))
            .Arg(list);
    }
    if (equal && nominal) {
        return TText(nearly ? KV_TEXT_NOOP("kv", "Almost nothing in this closure fixes the price "
                                                 "level: %1 can all rise by the same percentage "
                                                 "while breaking the equations only very "
                                                 "slightly.")
                            : KV_TEXT_NOOP("kv", "Nothing in this closure fixes the price level: "
                                                 "%1 can all rise by the same percentage without "
                                                 "breaking any equation."))
            .Arg(list);
    }
    if (equal) {
        return TText(nearly ? KV_TEXT_NOOP("kv", "Almost nothing in this closure fixes the common "
                                                 "level of %1: they can all rise by the same "
                                                 "percentage while breaking the equations only "
                                                 "very slightly.")
                            : KV_TEXT_NOOP("kv", "Nothing in this closure fixes the common level "
                                                 "of %1: they can all rise by the same percentage "
                                                 "without breaking any equation."))
            .Arg(list);
    }
    // Each proportion is the name followed by its weight, for example weights 1 and -0.5 give "p
    // 1" and "q -0.5".
    std::vector<std::string> parts;
    for (Variable v : vars) {
        parts.push_back(VarName(v) + " " + FormatNumber(w(v)));
    }
    return TText(nearly ? KV_TEXT_NOOP("kv", "Almost nothing in this closure fixes %1: they can "
                                             "change together, in the proportions %2, while "
                                             "breaking the equations only very slightly.")
                        : KV_TEXT_NOOP("kv", "Nothing in this closure fixes %1: they can change "
                                             "together, in the proportions %2, without breaking "
                                             "any equation."))
        .Arg(list)
        .Arg(WordList(parts));
}

// Reads row r of the full tableau. It is called for equations whose endogenous row is all zero, so
// every variable found is exogenous in the closure.
std::vector<Variable> EquationVariables(const Tableau_Real& M, Equation r) {
    std::vector<Variable> vars;
    for (Variable v = 1; v <= NumVars; ++v) {
        if (M(r, v) != 0) {
            vars.push_back(v);
        }
    }
    return vars;
}

// There are three wordings, for no variable, for one variable (the equation fixes it at 0) and for
// several.
TText EmptyEquationSentence(const Tableau_Real& M, Equation r) {
    const std::vector<Variable> vars = EquationVariables(M, r);
    if (vars.empty()) {
        return TText(KV_TEXT_NOOP("kv", "Equation %1 contains no endogenous variable.")).Arg(r);
    }
    if (vars.size() == 1) {
        return TText(KV_TEXT_NOOP("kv", "Equation %1 contains no endogenous variable: it fixes "
                                        "the exogenous %2 at 0."))
            .Arg(r)
            .Arg(VarName(vars[0]));
    }
    return TText(KV_TEXT_NOOP("kv", "Equation %1 contains no endogenous variable: it ties the "
                                    "exogenous %2 together."))
        .Arg(r)
        .Arg(WordList(Names(vars)));
}

// The sentences come in this order: the reason the closure is unreliable, each empty equation,
// each null direction, then the advice about exchanges. The advice uses FixingExchanges.front(),
// which CheckClosure has moved to the undo of the last exchange when that undo fixes the closure.
TText Explain(const Tableau_Real& M, const TClosureCheck& check) {
    std::vector<TText> sentences;
    if (check.Unreliable) {
        sentences.push_back(TText(KV_TEXT_NOOP("kv", "This closure can be solved, but its "
                                                     "results are unreliable: %1."))
                                .Arg(UnreliableReasonText(check)));
    }
    for (Equation r : check.EmptyEquations) {
        sentences.push_back(EmptyEquationSentence(M, r));
    }
    for (const Variable_Real& w : check.NullDirections) {
        sentences.push_back(DirectionSentence(w, check.Unreliable));
    }
    const bool reliable = check.Unreliable;
    // With no fixing exchange and more than one direction, the number of directions gives the
    // least number of exchanges that are needed.
    if (check.FixingExchanges.empty()) {
        if (check.NullDirections.size() > 1) {
            sentences.push_back(
                TText(reliable ? KV_TEXT_NOOP("kv", "No single exchange makes this closure "
                                                    "reliable: it needs at least %1 exchanges, "
                                                    "one for each of the combinations above.")
                               : KV_TEXT_NOOP("kv", "No single exchange makes this closure "
                                                    "solvable: it needs at least %1 exchanges, "
                                                    "one for each of the combinations above."))
                    .Arg(static_cast<int>(check.NullDirections.size())));
        } else {
            sentences.push_back(
                TText(reliable ? KV_TEXT_NOOP("kv", "No single exchange makes this closure "
                                                    "reliable.")
                               : KV_TEXT_NOOP("kv", "No single exchange makes this closure "
                                                    "solvable.")));
        }
        return TText::Joined(std::move(sentences), " ");
    }
    const TExchange& fix = check.FixingExchanges.front();
    // With exactly one direction and exactly one empty equation, the advice names that equation's
    // variables joined with "or"; with one direction otherwise, "them" points back to the
    // variables of the direction sentence.
    if (check.NullDirections.size() != 1) {
        sentences.push_back(
            TText(reliable ? KV_TEXT_NOOP("kv", "For example, exchanging %1 with %2 makes the "
                                                "closure reliable.")
                           : KV_TEXT_NOOP("kv", "For example, exchanging %1 with %2 makes the "
                                                "closure solvable."))
                .Arg(VarName(fix.Endogenous))
                .Arg(VarName(fix.Exogenous)));
    } else if (check.EmptyEquations.size() == 1) {
        sentences.push_back(
            TText(KV_TEXT_NOOP("kv", "Make one of them exogenous and %1 endogenous, for example "
                                     "by exchanging %2 with %3."))
                .Arg(WordList(Names(EquationVariables(M, check.EmptyEquations.front())),
                              TListEnd::Or))
                .Arg(VarName(fix.Endogenous))
                .Arg(VarName(fix.Exogenous)));
    } else {
        sentences.push_back(TText(KV_TEXT_NOOP("kv", "Make one of them exogenous, for example by "
                                                     "exchanging %1 with %2."))
                                .Arg(VarName(fix.Endogenous))
                                .Arg(VarName(fix.Exogenous)));
    }
    return TText::Joined(std::move(sentences), " ");
}

} // namespace

// An estimate of 0 (singular, or not finite) is worded as beyond any bound instead of being
// printed as 0.
TText UnreliableReasonText(const TClosureCheck& check) {
    return TText(KV_TEXT_NOOP("kv", "its equations are nearly dependent (condition estimate %1)"))
        .Arg(check.ConditionEstimate > 0 ? TText::Verbatim(FormatNumber(check.ConditionEstimate))
                                         : TText(KV_TEXT_NOOP("kv", "beyond any bound")));
}

std::string UnreliableReason(const TClosureCheck& check) {
    return UnreliableReasonText(check).English();
}

TClosureCheck CheckClosure(const Tableau_Real& M, const TClosure& closure,
                           const std::optional<TExchange>& lastExchange) {
    TClosureCheck check;
    auto A = std::make_unique<SquareMatrix>();
    AssembleEndogenous(M, closure, *A);
    const Matrix39 m = ToEigen(*A);
    // Singular is taken from the solve's own elimination, so it agrees with what the solve
    // reports; the LU supplies only the condition estimate and the directions.
    check.Singular = GaussJordanSingular(*A);

    auto lu = std::make_unique<Eigen::FullPivLU<Matrix39>>();
    Decompose(*lu, m);
    check.ConditionEstimate = ConditionOf(*lu);
    // A singular closure is never also marked unreliable, so at most one of the two flags is set.
    check.Unreliable = !check.Singular && IsUnreliable(check.ConditionEstimate);
    // A sound closure returns with empty lists and an empty explanation.
    if (!check.Singular && !check.Unreliable) {
        return check;
    }

    check.NullDirections = NullDirections(m, *lu, closure);
    for (Equation r = 1; r <= NumEqs; ++r) {
        // A zero row in the endogenous matrix means that the equation contains no endogenous
        // variable.
        if ((m.row(r - 1).array() == 0).all()) {
            check.EmptyEquations.push_back(r);
        }
    }

    // Every single exchange, judged by the elimination of the solve itself.
    for (int k = 1; k <= NumEndo; ++k) {
        // The nesting of these loops sets the order of FixingExchanges: by endogenous position,
        // then by exogenous position.
        for (int j = 1; j <= NumExo; ++j) {
            TClosure trial = closure;
            // Each trial works on a copy of the closure; A is overwritten for every trial, while m
            // keeps the original matrix.
            ExchangeVariables(trial, k, j);
            AssembleEndogenous(M, trial, *A);
            bool fixes = false;
            // For a singular closure it is enough that the elimination no longer fails.
            if (check.Singular) {
                fixes = !GaussJordanSingular(*A);
            } else {
                // An unreliable closure must also have a condition estimate within bound after the
                // exchange; lu is reused for each trial.
                const Matrix39 t = ToEigen(*A);
                fixes = !GaussJordanSingular(*A);
                if (fixes) {
                    Decompose(*lu, t);
                    fixes = !IsUnreliable(ConditionOf(*lu));
                }
            }
            if (fixes) {
                // The exchange is recorded with the variables at positions k and j of the
                // unchanged closure.
                check.FixingExchanges.push_back({closure.EndoVar(k), closure.ExoList(j)});
            }
        }
    }
    if (lastExchange) {
        // The last exchange made Endogenous exogenous, so undoing it swaps the roles. rotate moves
        // that exchange to the front and keeps the order of the others.
        const TExchange undo{lastExchange->Exogenous, lastExchange->Endogenous};
        const auto it = std::find(check.FixingExchanges.begin(), check.FixingExchanges.end(), undo);
        if (it != check.FixingExchanges.end()) {
            std::rotate(check.FixingExchanges.begin(), it, it + 1);
        }
    }
    // Explain needs the finished check, including the order of FixingExchanges.
    check.ExplanationText = Explain(M, check);
    check.Explanation = check.ExplanationText.English();
    return check;
}

TClosureCheck CheckClosure(const Data_Real& D, const TClosure& closure,
                           const std::optional<TExchange>& lastExchange) {
    // Builds the tableau of D and checks the closure on it.
    auto M = std::make_unique<Tableau_Real>();
    BuildTableau(D, *M);
    return CheckClosure(*M, closure, lastExchange);
}

} // namespace kv

/*
 * Makes the shown names and descriptions of the variables from the one list, and checks at build
 * time that each name in the code spells its shown name. It also keeps closures and the solution
 * store. In a closure, the Endo flags and ExoList are the state that is set directly.
 * RecountClosure derives EndoPos and EndoVar from Endo, so it must run after every change to Endo,
 * as ClosureOf and ExchangeVariables do. Solutions sit in Items 1..Count: adding appends, moving
 * swaps neighbours, and deleting shifts later ones left.
 */
#include "variables.h"

#include "decompose.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kv {

namespace {

// Whether id, a variable's name in the code, spells name, its name as shown:
// the same letters and digits, "s" standing for "*" and "_" for nothing.
constexpr bool Spells(std::string_view id, std::string_view name) {
    std::size_t i = 0;
    for (const char ch : name) {
        // Brackets in the shown name have no counterpart in the id, so they are skipped.
        if (ch == '(' || ch == ')') {
            continue;
        }
        // Underscores are skipped before each character and at the end, so "x(11)3" matches x11_3
        // and "c" matches c_.
        while (i < id.size() && id[i] == '_') {
            ++i;
        }
        if (i == id.size() || id[i] != (ch == '*' ? 's' : ch)) {
            return false;
        }
        ++i;
    }
    while (i < id.size() && id[i] == '_') {
        ++i;
    }
    // Letters left over in the id mean it spells something longer, so it does not match.
    return i == id.size();
}

#define KV_CHECK_SPELLING(id, name, description)                                                   \
    static_assert(Spells(#id, name), "var::" #id " does not spell " name);
// Each check is a static_assert, so a misspelled id stops the build.
KV_VARIABLES(KV_CHECK_SPELLING)
#undef KV_CHECK_SPELLING

} // namespace

#define KV_VARIABLE_NAME(id, name, description) name,
// VarName(v) is the name of var enumerator v, because both follow list order and var starts at 1
// after BeforeFirst.
const Vec1<std::string, NumVars> VarName{{KV_VARIABLES(KV_VARIABLE_NAME)}};
#undef KV_VARIABLE_NAME

#define KV_VARIABLE_DESCRIPTION(id, name, description) description,
const Vec1<std::string, NumVars> VarDesc{{KV_VARIABLES(KV_VARIABLE_DESCRIPTION)}};
#undef KV_VARIABLE_DESCRIPTION

Variable FindVariable(std::string_view name) {
    for (Variable v = 1; v <= NumVars; ++v) {
        if (VarName(v) == name) {
            return v;
        }
    }
    // 0 is never a variable, so it signals that no name matched.
    return 0;
}

bool IsNominal(Variable v) {
    using namespace var;
    static constexpr Variable nominal[] = {c_, p11, p12, p21, p22, p31, p32_1, p32_2, phi, cpi};
    return std::find(std::begin(nominal), std::end(nominal), v) != std::end(nominal);
}

void DefaultClosure(TClosure& cl) {
    using namespace var;
    static constexpr Vec1<Variable, NumExo> defaultExo{
        {ps12, ps22, t1, t2, k1, k2, f31, v1, x21_4, cR, f11_4, f21_4, phi}};
    cl = ClosureOf(defaultExo);
}

TClosure ClosureOf(const Vec1<Variable, NumExo>& exoList) {
    TClosure cl;
    // Every variable starts endogenous and the 13 listed are cleared. A repeated entry in exoList
    // leaves 40 endogenous, which trips the assert in RecountClosure.
    cl.Endo.fill(true);
    for (int k = 1; k <= NumExo; ++k) {
        cl.ExoList(k) = exoList(k);
        cl.Endo(exoList(k)) = false;
    }
    RecountClosure(cl);
    return cl;
}

void RecountClosure(TClosure& cl) {
    int count = 0;
    // Endogenous variables are numbered 1..39 in variable order, so positions can shift after any
    // exchange.
    for (Variable v = 1; v <= NumVars; ++v) {
        if (cl.Endo(v)) {
            ++count;
            assert(count <= NumEndo);
            cl.EndoPos(v) = count;
            cl.EndoVar(count) = v;
        } else {
            cl.EndoPos(v) = 0;
        }
    }
}

int ExchangeVariables(TClosure& cl, int k, int j) {
    const Variable vOut = cl.EndoVar(k);
    const Variable vIn = cl.ExoList(j);
    cl.Endo(vOut) = false;
    cl.Endo(vIn) = true;
    // vOut takes slot j, so the exogenous list keeps its order. The endogenous list is renumbered,
    // so k may now name another variable, which is why the new position of vIn is returned.
    cl.ExoList(j) = vOut;
    RecountClosure(cl);
    return cl.EndoPos(vIn);
}

bool TSolution::operator==(const TSolution& other) const {
    // Decompositions are compared by content only when both exist; otherwise they are equal only
    // when both are null.
    const bool sameDecomposition = Decomposition && other.Decomposition
                                       ? *Decomposition == *other.Decomposition
                                       : Decomposition == other.Decomposition;
    return Soltitle == other.Soltitle && SolValue == other.SolValue && SolEndo == other.SolEndo &&
           Method == other.Method && Inputs == other.Inputs && sameDecomposition;
}

void AddSolution(TSolutionStore& S, const std::string& title, const Variable_Real& vector,
                 const Variable_Bool& endo, int method, TSolutionInputs inputs,
                 std::shared_ptr<const TDecomposition> decomposition) {
    assert(S.Count < MaxSolutions);
    // When the store is full, the solution is dropped and SimCount stays as it was.
    if (S.Count >= MaxSolutions) {
        return;
    }
    ++S.Count;
    S.Items(S.Count) =
        TSolution{title, vector, endo, method, std::move(inputs), std::move(decomposition)};
    // SimCount only grows, because deleting lowers Count but not SimCount.
    ++S.SimCount;
}

void MoveSolutionLeft(TSolutionStore& S, int i) {
    if (i > 1 && i <= S.Count) {
        std::swap(S.Items(i - 1), S.Items(i));
    }
}

void MoveSolutionRight(TSolutionStore& S, int i) {
    if (i >= 1 && i < S.Count) {
        std::swap(S.Items(i), S.Items(i + 1));
    }
}

void DeleteSolution(TSolutionStore& S, int i) {
    if (i < 1 || i > S.Count) {
        return;
    }
    for (int k = i; k < S.Count; ++k) {
        S.Items(k) = std::move(S.Items(k + 1));
    }
    // The freed last slot is reset, so no solution or decomposition is held beyond Count.
    S.Items(S.Count) = TSolution{};
    --S.Count;
}

} // namespace kv

// The 52 variables of the KV model, the closure that splits them into 39
// endogenous and 13 exogenous ones, the shocks-and-results vector and the
// store of at most six solutions.
#pragma once

#include "text.h"
#include "vec1.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

using Variable = int; // 1..52
inline constexpr int NumVars = 52;
inline constexpr int NumEndo = 39;
inline constexpr int NumExo = 13;
inline constexpr int MaxSolutions = 6;

// The 52 variables in their order, the one list of them: X(name in the code,
// name as shown, description marked for translation). The enumeration var, VarName and VarDesc are
// made from it, and the build checks that each name in the code spells the
// name shown (without brackets and underscores, with "s" for "*": p*(11) is
// ps11, x(11)3 is x11_3, c is c_).
#define KV_VARIABLES(X)                                                                            \
    X(x11_3, "x(11)3", KV_TEXT_NOOP("kv", "H'hold demand, dom. good 1"))                           \
    X(x12_3, "x(12)3", KV_TEXT_NOOP("kv", "H'hold demand, imp. good 1"))                           \
    X(x21_3, "x(21)3", KV_TEXT_NOOP("kv", "H'hold demand, dom. good 2"))                           \
    X(x22_3, "x(22)3", KV_TEXT_NOOP("kv", "H'hold demand, imp. good 2"))                           \
    X(c_, "c", KV_TEXT_NOOP("kv", "Household expenditure level"))                                  \
    X(p11, "p(11)", KV_TEXT_NOOP("kv", "Price of domestic good 1, $A"))                            \
    X(p12, "p(12)", KV_TEXT_NOOP("kv", "Price of imported good 1, $A"))                            \
    X(p21, "p(21)", KV_TEXT_NOOP("kv", "Price of domestic good 2, $A"))                            \
    X(p22, "p(22)", KV_TEXT_NOOP("kv", "Price of imported good 2, $A"))                            \
    X(ps11, "p*(11)", KV_TEXT_NOOP("kv", "Price of domestic good 1, $US"))                         \
    X(ps21, "p*(21)", KV_TEXT_NOOP("kv", "Price of domestic good 2, $US"))                         \
    X(ps12, "p*(12)", KV_TEXT_NOOP("kv", "Price of imported good 1, $US"))                         \
    X(ps22, "p*(22)", KV_TEXT_NOOP("kv", "Price of imported good 2, $US"))                         \
    X(x11_4, "x(11)4", KV_TEXT_NOOP("kv", "Exports of good 1"))                                    \
    X(x21_4, "x(21)4", KV_TEXT_NOOP("kv", "Exports of good 2"))                                    \
    X(f11_4, "f(11)4", KV_TEXT_NOOP("kv", "Shift in foreign demand, good 1"))                      \
    X(f21_4, "f(21)4", KV_TEXT_NOOP("kv", "Shift in foreign demand, good 2"))                      \
    X(z1, "z1", KV_TEXT_NOOP("kv", "Industry 1 activity level"))                                   \
    X(z2, "z2", KV_TEXT_NOOP("kv", "Industry 2 activity level"))                                   \
    X(y11_1, "y(11)1", KV_TEXT_NOOP("kv", "Output of good 1 by ind. 1"))                           \
    X(y21_1, "y(21)1", KV_TEXT_NOOP("kv", "Output of good 2 by ind. 1"))                           \
    X(y11_2, "y(11)2", KV_TEXT_NOOP("kv", "Output of good 1 by ind. 2"))                           \
    X(y21_2, "y(21)2", KV_TEXT_NOOP("kv", "Output of good 2 by ind. 2"))                           \
    X(x11_1, "x(11)1", KV_TEXT_NOOP("kv", "Demand, dom. good 1 by ind. 1"))                        \
    X(x12_1, "x(12)1", KV_TEXT_NOOP("kv", "Demand, imp. good 1 by ind. 1"))                        \
    X(x21_1, "x(21)1", KV_TEXT_NOOP("kv", "Demand, dom. good 2 by ind. 1"))                        \
    X(x22_1, "x(22)1", KV_TEXT_NOOP("kv", "Demand, imp. good 2 by ind. 1"))                        \
    X(x31_1, "x(31)1", KV_TEXT_NOOP("kv", "Demand, labour by ind. 1"))                             \
    X(x32_1, "x(32)1", KV_TEXT_NOOP("kv", "Demand, capital by ind. 1"))                            \
    X(x11_2, "x(11)2", KV_TEXT_NOOP("kv", "Demand, dom. good 1 by ind. 2"))                        \
    X(x12_2, "x(12)2", KV_TEXT_NOOP("kv", "Demand, imp. good 1 by ind. 2"))                        \
    X(x21_2, "x(21)2", KV_TEXT_NOOP("kv", "Demand, dom. good 2 by ind. 2"))                        \
    X(x22_2, "x(22)2", KV_TEXT_NOOP("kv", "Demand, imp. good 2 by ind. 2"))                        \
    X(x31_2, "x(31)2", KV_TEXT_NOOP("kv", "Demand, labour by ind. 2"))                             \
    X(x32_2, "x(32)2", KV_TEXT_NOOP("kv", "Demand, capital by ind. 2"))                            \
    X(p31, "p(31)", KV_TEXT_NOOP("kv", "Wage to labour"))                                          \
    X(p32_1, "p(32)1", KV_TEXT_NOOP("kv", "Capital rental rate in ind. 1"))                        \
    X(p32_2, "p(32)2", KV_TEXT_NOOP("kv", "Capital rental rate in ind. 2"))                        \
    X(phi, "phi", KV_TEXT_NOOP("kv", "Exchange rate"))                                             \
    X(v1, "v1", KV_TEXT_NOOP("kv", "1+rate of export subsidy, good 1"))                            \
    X(v2, "v2", KV_TEXT_NOOP("kv", "1+rate of export subsidy, good 2"))                            \
    X(t1, "t1", KV_TEXT_NOOP("kv", "1+rate of import tax, good 1"))                                \
    X(t2, "t2", KV_TEXT_NOOP("kv", "1+rate of import tax, good 2"))                                \
    X(l_, "l", KV_TEXT_NOOP("kv", "Aggregate employment"))                                         \
    X(k1, "k1", KV_TEXT_NOOP("kv", "Supply of capital, ind. 1"))                                   \
    X(k2, "k2", KV_TEXT_NOOP("kv", "Supply of capital, ind. 2"))                                   \
    X(m_, "m", KV_TEXT_NOOP("kv", "Aggregate imports, $US"))                                       \
    X(e_, "e", KV_TEXT_NOOP("kv", "Aggregate exports, $US"))                                       \
    X(delB, "delB", KV_TEXT_NOOP("kv", "DEL Balance of trade, $US"))                               \
    X(cpi, "cpi", KV_TEXT_NOOP("kv", "Consumer price index"))                                      \
    X(f31, "f(31)", KV_TEXT_NOOP("kv", "Wage shift"))                                              \
    X(cR, "cR", KV_TEXT_NOOP("kv", "Real Consumption"))

// The variables by their names in the code: var::p11 is "p(11)", number 6.
namespace var {
enum : Variable {
    BeforeFirst = 0,
#define KV_VARIABLE_ENUMERATOR(id, name, description) id,
    KV_VARIABLES(KV_VARIABLE_ENUMERATOR)
#undef KV_VARIABLE_ENUMERATOR
};
static_assert(cR == NumVars);
} // namespace var

inline constexpr Variable DelB = var::delB; // the one variable in money units, not per cent

using Variable_Real = Vec1<double, NumVars>;
using Variable_Bool = Vec1<bool, NumVars>;

extern const Vec1<std::string, NumVars> VarName;
extern const Vec1<std::string, NumVars> VarDesc;

// The variable whose VarName is name, or 0 when there is none.
Variable FindVariable(std::string_view name);

// Whether v is a price or a money value: the exchange rate shocked alone
// moves each of them by its shock and every other variable not at all.
bool IsNominal(Variable v);

struct TClosure {
    Variable_Bool Endo;              // true for an endogenous variable
    Vec1<Variable, NumExo> ExoList;  // exogenous variables in list order
    Vec1<int, NumVars> EndoPos;      // position among the endogenous variables, 0 if exogenous
    Vec1<Variable, NumEndo> EndoVar; // inverse of EndoPos

    bool operator==(const TClosure&) const = default;
};

void DefaultClosure(TClosure& cl);
// The closure whose exogenous variables are those of exoList, in its order
// (13 different variables); the others are endogenous.
TClosure ClosureOf(const Vec1<Variable, NumExo>& exoList);
void RecountClosure(TClosure& cl);
// Exchanges endogenous list item k (1..39) with exogenous list item j (1..13);
// returns the endogenous-list item of the variable that became endogenous.
int ExchangeVariables(TClosure& cl, int k, int j);

// An entered cell of the database and its value.
struct TDataEdit {
    int Row = 0;
    int Col = 0;
    double Value = 0;

    bool operator==(const TDataEdit&) const = default;
};

// What a solution was solved from: the database cells that differed from the
// default, the exogenous variables in list order and their shocks (zero for
// the endogenous variables).
struct TSolutionInputs {
    std::vector<TDataEdit> DataEdits;
    Vec1<Variable, NumExo> ExoList;
    Variable_Real Shocks;

    bool operator==(const TSolutionInputs&) const = default;
};

struct TDecomposition;

struct TSolution {
    std::string Soltitle;
    Variable_Real SolValue;
    Variable_Bool SolEndo;
    int Method = 0; // the solution method that ran (1..5), 0 when not known
    TSolutionInputs Inputs;
    // The contributions of the shocks to the results, when known; shared by
    // the copies of a solution, as it never changes.
    std::shared_ptr<const TDecomposition> Decomposition;

    // Equal values (decompositions compared by their contents).
    bool operator==(const TSolution& other) const;
};

struct TSolutionStore {
    int Count = 0;
    Vec1<TSolution, MaxSolutions> Items; // 1..Count in use, in column order
    int SimCount = 0;                    // solutions stored since start-up

    bool operator==(const TSolutionStore&) const = default;
};

void AddSolution(TSolutionStore& S, const std::string& title, const Variable_Real& vector,
                 const Variable_Bool& endo, int method = 0, TSolutionInputs inputs = {},
                 std::shared_ptr<const TDecomposition> decomposition = nullptr);
void MoveSolutionLeft(TSolutionStore& S, int i);
void MoveSolutionRight(TSolutionStore& S, int i);
void DeleteSolution(TSolutionStore& S, int i);

} // namespace kv

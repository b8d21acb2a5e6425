// The model's vocabulary: the facts of KV that the model, the experiment
// file, the window and kvsolve share, each stated once. A sixth method, a new
// range or another limit is a change here; the Solve page's radio buttons,
// the editors of the Data and Shocks pages, the file reader and writer and
// kvsolve's checks all read it.
//
// Where the other facts live:
// - the 52 variables, their names and descriptions: KV_VARIABLES in
//   variables.h (the enumeration var, VarName, VarDesc);
// - the closure: TClosure in variables.h, with the default closure and
//   ClosureOf, the closure of a list of exogenous variables;
// - the database's entered cells and what is shown: EditMask and ShowMask in
//   database.h;
// - how a solve runs (the check file): TSolveOptions in solve.h;
// - what each of the window's pages is and needs (caption, help topic,
//   whether it needs a solution or has a table): the page table,
//   window/pagerules.h.
#pragma once

#include "text.h"

#include <array>
#include <cstddef>
#include <string>

namespace kv {

// The solution methods ------------------------------------------------------

using SolutionMethod = int; // 1..NumMethods; any other number: UnknownMethodRuns

// The methods by name: method::Euler4 is method 2.
namespace method {
enum : SolutionMethod {
    Johansen = 1, // one Euler step
    Euler4 = 2,
    Euler16 = 3,
    Euler248 = 4,   // the extrapolation of Euler with 2, 4 and 8 steps
    Euler81632 = 5, // the extrapolation of Euler with 8, 16 and 32 steps
};
} // namespace method

// What a method is: its number, its caption as the Solve page shows it
// (marked for translation), and how it solves: Euler with Steps steps, or,
// Extrapolated, the extrapolation of Euler with Steps, 2 Steps and 4 Steps.
struct TMethodFacts {
    SolutionMethod Method;
    const char* Caption;
    int Steps;
    bool Extrapolated;
};

inline constexpr int NumMethods = 5;
inline constexpr std::array<TMethodFacts, NumMethods> Methods{{
    {method::Johansen, KV_TEXT_NOOP("kv", "Johansen (1-step)"), 1, false},
    {method::Euler4, KV_TEXT_NOOP("kv", "Euler 4-step"), 4, false},
    {method::Euler16, KV_TEXT_NOOP("kv", "Euler 16-step"), 16, false},
    {method::Euler248, KV_TEXT_NOOP("kv", "Euler 2-4-8 extrapolation"), 2, true},
    {method::Euler81632, KV_TEXT_NOOP("kv", "Euler 8-16-32 extrapolation"), 8, true},
}};

// The method chosen until the student (or --method) chooses another.
inline constexpr SolutionMethod DefaultMethod = method::Johansen;
// The method that runs for a number that is no method.
inline constexpr SolutionMethod UnknownMethodRuns = method::Euler248;

constexpr bool IsMethod(SolutionMethod m) {
    return m >= 1 && m <= NumMethods;
}
// The method that runs for the number asked for.
constexpr SolutionMethod MethodRun(SolutionMethod asked) {
    return IsMethod(asked) ? asked : UnknownMethodRuns;
}
// The facts of the method that runs for the number asked for.
constexpr const TMethodFacts& MethodFacts(SolutionMethod asked) {
    return Methods[static_cast<std::size_t>(MethodRun(asked) - 1)];
}
// The caption of the method that runs ("Johansen (1-step)", ...), in English;
// a layer with Qt translates it (TranslatedWord).
inline std::string MethodCaption(SolutionMethod asked) {
    return MethodFacts(asked).Caption;
}

constexpr bool MethodsInOrder() {
    for (int k = 1; k <= NumMethods; ++k) {
        if (Methods[static_cast<std::size_t>(k - 1)].Method != k) {
            return false;
        }
    }
    return true;
}
static_assert(MethodsInOrder(), "Methods lists the methods by number, from 1");
static_assert(IsMethod(DefaultMethod) && IsMethod(UnknownMethodRuns));

// What a student enters --------------------------------------------------------

// The values an input takes, both ends included.
struct TInputRange {
    double Min;
    double Max;

    constexpr bool Holds(double value) const { return value >= Min && value <= Max; }
};

// An entered cell of the database (the Data page, --data, a file's database).
inline constexpr TInputRange DataCellRange{-100, 500};
// A shock of an exogenous variable, in per cent (the Shocks page, --shock, a
// file's shocks).
inline constexpr TInputRange ShockRange{-99, 500};

// Titles -------------------------------------------------------------------------

// The title the next solution is stored under, as the Solve page takes it
// and an experiment file keeps it: at most this many characters.
inline constexpr std::size_t MaxTitleChars = 8;
// The longest title of a stored solution, in bytes of UTF-8: a file with a
// longer one is refused, the writer never writes one, and kvsolve's --title
// takes no longer one.
inline constexpr std::size_t MaxSolutionTitleBytes = 1000;
// The title solution number n is stored under unless the student names it:
// "Sim n".
inline std::string DefaultTitle(int n) {
    return "Sim " + std::to_string(n);
}

// The pages ----------------------------------------------------------------------

// The window's pages by number, in the order a student works through an
// experiment; an experiment file records the number of the page shown when
// it was saved (kvsolve --save: Results). What each page is and needs is the
// window's page table (window/pagerules.h).
enum TPageIndex : int {
    piWelcome = 0,
    piData = 1,
    piTableau = 2,
    piClosure = 3,
    piShocks = 4,
    piSolve = 5,
    piResults = 6,
    piUpdatedData = 7,
};
inline constexpr int PageCount = 8;

} // namespace kv

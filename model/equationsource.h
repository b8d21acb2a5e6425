// The equations of the KV model as docs/pdf/equations.txt describes them: the
// named flows of the database, the named quantities, and for each equation its
// title, its meaning, the variable its title names and the formula of every
// coefficient. The file is built into the program (ModelEquations()); the
// document generator reads the same file, so there is one source for all.
#pragma once

#include "database.h"
#include "tableau.h"
#include "variables.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// A fault in the equations source or in one of its formulas.
class TEquationSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- formulas ---------------------------------------------------------------

// A coefficient formula: numbers, database cells D(r,c), named quantities,
// + - * / and parentheses, and SafeRatio(a, b, d) (a / b, or d when b is 0).
struct TFormula {
    enum TKind {
        fkNumber,
        fkCell,
        fkName,
        fkNegate,
        fkAdd,
        fkSubtract,
        fkMultiply,
        fkDivide,
        fkSafeRatio
    };
    TKind Kind = fkNumber;
    double Value = 0;           // fkNumber
    std::string Text;           // fkNumber as written, fkName
    int Row = 0;                // fkCell
    int Col = 0;                // fkCell
    std::vector<TFormula> Kids; // operands, in order
};

using TNamedValues = std::map<std::string, double, std::less<>>;

// A malformed formula raises TEquationSourceError naming it.
TFormula ParseFormula(std::string_view text);
// The formula's value on D with the named quantities; a plain division by
// zero or an unknown name raises TEquationSourceError. text names the formula
// in the message.
double EvaluateFormula(const TFormula& formula, const Data_Real& D, const TNamedValues& names,
                       std::string_view text = {});

// ---- the equations source ---------------------------------------------------

struct TFlowDoc {
    std::string Html; // the symbol the documents write for the cell, as HTML
    std::string Meaning;
};

struct TQuantityDoc {
    std::string Name;
    std::string Formula;
    std::string Meaning;
};

struct TTermDoc {
    std::string Variable;
    std::string Formula;
};

struct TEquationDoc {
    int Number = 0;
    std::string Title;
    std::string Meaning;
    // The variable the title describes ("Export demand for good 1": x(11)4);
    // empty when the title names none.
    std::string Names;
    std::vector<TTermDoc> Terms;
};

struct TEquationSource {
    std::map<std::pair<int, int>, TFlowDoc> Flows; // by database cell (row, column)
    std::vector<TQuantityDoc> Quantities;
    std::vector<TEquationDoc> Equations; // equation 1 to 39 in order
};

// Reads an equations source; a malformed line raises TEquationSourceError
// naming it.
TEquationSource ParseEquationSource(std::string_view text);

// The named quantities evaluated on D, each from those before it.
TNamedValues QuantityValues(const TEquationSource& source, const Data_Real& D);

// Every way the documented equations differ from the tableau built from D: a
// missing or extra term, or a coefficient whose formula gives another value.
// Empty when they agree.
std::vector<std::string> CheckEquationSource(const TEquationSource& source, const Data_Real& D);

// The text of docs/pdf/equations.txt as the build found it.
std::string_view EquationsSourceText();
// That text read once; the same object for the whole run.
const TEquationSource& ModelEquations();
// The documentation of equation eq (1..39) in ModelEquations().
const TEquationDoc& EquationDocOf(Equation eq);
// The equation whose title names v; 0 when none does.
Equation NamingEquation(Variable v);

} // namespace kv

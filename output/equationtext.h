// The equations of the model as plain text: a coefficient's formula in the
// named flows of the database (as EQUATION.pdf writes it, on one line), the
// coefficient of an equation solved for one of its variables, and the
// equation solved for it. The formulas come from the equations source built
// into the model (equationsource.h).
#pragma once

#include "equationsource.h"

#include <QString>

namespace kv {

// A flow's symbol without its markup: "V<sub>(11)1</sub>" is "V(11)1",
// "&eta;<sub>1</sub>" is "η1".
QString PlainSymbol(const std::string& html);

// A formula on one line: cells as their flows' symbols, quantities by name,
// "·" for a product, "/" for a division and parentheses where needed.
QString FormulaText(const TFormula& formula, const TEquationSource& source = ModelEquations());

// The formula of v's coefficient in equation eq; empty when v has no term
// in it.
QString CoefficientFormulaText(Equation eq, Variable v);

// The formula of -a(j) / a(v), the coefficient of variable j in equation eq
// solved for v: "-1 / r1" for p*(11) in equation 5 solved for x(11)4.
QString SolvedCoefficientText(Equation eq, Variable j, Variable v);

// Equation eq solved for v: "x(11)4 = (f(11)4 - p*(11)) / r1".
QString SolvedEquationText(Equation eq, Variable v);

// Equation eq as the documents write it: "p*(11) - f(11)4 + r1·x(11)4 = 0".
QString LinearEquationText(Equation eq);

// The named quantities that equation eq's formulas use, in the order of
// the source.
std::vector<const TQuantityDoc*> QuantitiesOf(Equation eq);

} // namespace kv

/*
 * Reads the line-oriented text that documents the model (cell names, named quantities, and each
 * equation's title, meaning, terms and named variable) and checks it against the coefficients the
 * program builds. ParseEquationSource turns lines into a TEquationSource and keeps formulas as
 * text. FormulaParser turns a formula into a TFormula tree by recursive descent, and
 * EvaluateFormula computes that tree from a database and named values. CheckEquationSource
 * compares each documented term with BuildTableau's coefficient, and ModelEquations parses the
 * built-in text once for EquationDocOf and NamingEquation.
 */
#include "equationsource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

namespace kv {

namespace {

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

bool IsBlank(char ch) {
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Removes white space from both ends. The result is a view into the same characters, so it is
// valid only as long as they are.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A whole number, or nothing when s is not one.
bool ToInt(std::string_view s, int& value) {
    s = Trimmed(s);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Always returns at least one part, each trimmed: "a| |b" gives "a", "", "b", and an empty s gives
// one empty part. The first part therefore always exists.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = s.find(sep);
        parts.push_back(Trimmed(s.substr(0, at)));
        if (at == std::string_view::npos) {
            return parts;
        }
        s.remove_prefix(at + 1);
    }
}

// The grammar, lowest precedence first: an expression is terms joined by + or -; a term is unary
// operands joined by * or /; a unary is any number of minus signs before a primary; a primary is a
// parenthesised expression, a number, D(row,col), SafeRatio(a,b,c) or a name. The loops make the
// operators left-associative, so a - b - c is (a - b) - c. FText is only a view, so the text must
// outlive the parser.
class FormulaParser {
public:
    explicit FormulaParser(std::string_view text) : FText(text) {}

    // Everything after the expression must be blank: "1 2" fails with unexpected "2".
    TFormula parse() {
        TFormula node = expression();
        skipBlanks();
        if (FPos != FText.size()) {
            fail("unexpected " + Quoted(FText.substr(FPos)));
        }
        return node;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw TEquationSourceError("formula " + Quoted(FText) + ": " + why);
    }
    void skipBlanks() {
        while (FPos < FText.size() && IsBlank(FText[FPos])) {
            ++FPos;
        }
    }
    // Skips blanks first and advances only on a match, so a failed take leaves the position
    // unchanged for the next alternative.
    bool take(char ch) {
        skipBlanks();
        if (FPos < FText.size() && FText[FPos] == ch) {
            ++FPos;
            return true;
        }
        return false;
    }
    void expect(char ch) {
        if (!take(ch)) {
            fail(Quoted(std::string(1, ch)) + " expected");
        }
    }
    static TFormula binary(TFormula::TKind kind, TFormula left, TFormula right) {
        TFormula n;
        n.Kind = kind;
        n.Kids.push_back(std::move(left));
        n.Kids.push_back(std::move(right));
        return n;
    }
    TFormula expression() {
        TFormula node = term();
        for (;;) {
            if (take('+')) {
                node = binary(TFormula::fkAdd, std::move(node), term());
            } else if (take('-')) {
                node = binary(TFormula::fkSubtract, std::move(node), term());
            } else {
                return node;
            }
        }
    }
    TFormula term() {
        TFormula node = unary();
        for (;;) {
            if (take('*')) {
                node = binary(TFormula::fkMultiply, std::move(node), unary());
            } else if (take('/')) {
                node = binary(TFormula::fkDivide, std::move(node), unary());
            } else {
                return node;
            }
        }
    }
    // Minus binds tighter than * and /, so -a * b is (-a) * b, and --a nests two negations.
    TFormula unary() {
        if (take('-')) {
            TFormula n;
            n.Kind = TFormula::fkNegate;
            n.Kids.push_back(unary());
            return n;
        }
        return primary();
    }
    // Reads digits only, with no sign. No digits at all, or a value too large for int, fails
    // through ToInt.
    int integer() {
        skipBlanks();
        const std::size_t start = FPos;
        while (FPos < FText.size() && IsDigit(FText[FPos])) {
            ++FPos;
        }
        int value = 0;
        if (!ToInt(FText.substr(start, FPos - start), value)) {
            fail("a whole number expected");
        }
        return value;
    }
    TFormula primary() {
        skipBlanks();
        if (take('(')) {
            TFormula node = expression();
            expect(')');
            return node;
        }
        TFormula n;
        // A number is a run of digits and dots, so exponents are not read. In 1e5 the number stops
        // at e, and parse then fails on the rest. A run such as 1.2.3 fails as a bad number.
        if (FPos < FText.size() && (IsDigit(FText[FPos]) || FText[FPos] == '.')) {
            const std::size_t start = FPos;
            while (FPos < FText.size() && (IsDigit(FText[FPos]) || FText[FPos] == '.')) {
                ++FPos;
            }
            n.Text = std::string(FText.substr(start, FPos - start));
            const auto [end, ec] =
                std::from_chars(n.Text.data(), n.Text.data() + n.Text.size(), n.Value);
            if (ec != std::errc() || end != n.Text.data() + n.Text.size()) {
                fail("bad number");
            }
            return n;
        }
        const std::size_t start = FPos;
        while (FPos < FText.size() && std::isalnum(static_cast<unsigned char>(FText[FPos]))) {
            ++FPos;
        }
        const std::string_view name = FText.substr(start, FPos - start);
        if (name.empty()) {
            fail("a value expected");
        }
        // D is always taken as a cell reference, with its row and column checked against 11 by 6,
        // so D never becomes a plain name.
        if (name == "D") {
            expect('(');
            n.Kind = TFormula::fkCell;
            n.Row = integer();
            expect(',');
            n.Col = integer();
            expect(')');
            if (n.Row < 1 || n.Row > DataRows || n.Col < 1 || n.Col > DataCols) {
                fail("no cell D(" + std::to_string(n.Row) + "," + std::to_string(n.Col) + ")");
            }
            return n;
        }
        if (name == "SafeRatio") {
            expect('(');
            n.Kind = TFormula::fkSafeRatio;
            n.Kids.push_back(expression());
            expect(',');
            n.Kids.push_back(expression());
            expect(',');
            n.Kids.push_back(expression());
            expect(')');
            return n;
        }
        // Other names are not looked up here; an unknown name fails only when the formula is
        // evaluated.
        n.Kind = TFormula::fkName;
        n.Text = std::string(name);
        return n;
    }

    std::string_view FText;
    std::size_t FPos = 0;
};

std::string NumberText(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.12g", value);
    return buf;
}

} // namespace

TFormula ParseFormula(std::string_view text) {
    return FormulaParser(text).parse();
}

double EvaluateFormula(const TFormula& n, const Data_Real& D, const TNamedValues& names,
                       std::string_view text) {
    const auto kid = [&](std::size_t i) { return EvaluateFormula(n.Kids[i], D, names, text); };
    switch (n.Kind) {
    case TFormula::fkNumber:
        return n.Value;
    case TFormula::fkCell:
        return D(n.Row, n.Col);
    case TFormula::fkName: {
        const auto it = names.find(n.Text);
        if (it == names.end()) {
            throw TEquationSourceError("formula " + Quoted(text) + ": unknown name " +
                                       Quoted(n.Text));
        }
        return it->second;
    }
    case TFormula::fkNegate:
        return -kid(0);
    case TFormula::fkAdd:
        return kid(0) + kid(1);
    case TFormula::fkSubtract:
        return kid(0) - kid(1);
    case TFormula::fkMultiply:
        return kid(0) * kid(1);
    case TFormula::fkDivide: {
        const double divisor = kid(1);
        if (divisor == 0.0) {
            throw TEquationSourceError("formula " + Quoted(text) + ": division by zero");
        }
        return kid(0) / divisor;
    }
    case TFormula::fkSafeRatio: {
        // All three arguments are evaluated, so an error in the fallback throws even when the
        // fallback is not used. The fallback is returned only for an exactly 0 denominator, e.g.
        // SafeRatio(1, 0, 5) gives 5.
        const double num = kid(0);
        const double den = kid(1);
        const double dflt = kid(2);
        return den == 0.0 ? dflt : num / den;
    }
    }
    return 0;
}

TEquationSource ParseEquationSource(std::string_view text) {
    TEquationSource source;
    std::size_t lineNumber = 0;
    // The test pos <= size lets the loop read a last line that has no newline. A text that ends in
    // a newline yields one more empty line, which is skipped, and pos = size + 1 ends the loop.
    // Line numbers count every line, including blank lines and # lines.
    for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t end = text.find('\n', pos);
        const std::string_view line = Trimmed(
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto where = [lineNumber](const std::string& why) {
            return TEquationSourceError("equations source, line " + std::to_string(lineNumber) +
                                        ": " + why);
        };
        // The keyword ends at the first space. The rest is split on |, and Split guarantees that
        // fields[0] exists.
        const std::size_t blank = line.find(' ');
        const std::string_view keyword = line.substr(0, blank);
        const std::string_view rest =
            blank == std::string_view::npos ? std::string_view() : Trimmed(line.substr(blank + 1));
        const std::vector<std::string_view> fields = Split(rest, '|');
        if (keyword == "flow") {
            const std::vector<std::string_view> cell = Split(fields[0], ',');
            int r = 0;
            int c = 0;
            // A flow line needs exactly three fields, a ROW,COLUMN within 11 by 6, and a symbol;
            // the meaning may be empty.
            if (fields.size() != 3 || cell.size() != 2 || !ToInt(cell[0], r) ||
                !ToInt(cell[1], c) || r < 1 || r > DataRows || c < 1 || c > DataCols ||
                fields[1].empty()) {
                throw where("flow ROW,COLUMN | SYMBOL | MEANING expected");
            }
            // emplace leaves the map unchanged and returns false when the cell is already in it.
            if (!source.Flows
                     .emplace(std::pair{r, c},
                              TFlowDoc{std::string(fields[1]), std::string(fields[2])})
                     .second) {
                throw where("cell " + std::to_string(r) + "," + std::to_string(c) +
                            " is named twice");
            }
        } else if (keyword == "quantity") {
            if (fields.size() != 3 || fields[0].empty() || fields[1].empty()) {
                throw where("quantity NAME | FORMULA | MEANING expected");
            }
            source.Quantities.push_back(
                {std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
        } else if (keyword == "equation") {
            int number = 0;
            if (fields.size() != 2 || !ToInt(fields[0], number)) {
                throw where("equation NUMBER | TITLE expected");
            }
            // Equations must be numbered 1, 2, 3 and so on, so equation n sits at index n - 1;
            // EquationDocOf relies on this.
            const int expected = static_cast<int>(source.Equations.size()) + 1;
            if (number != expected) {
                throw where("equation " + std::to_string(expected) + " expected, not " +
                            std::to_string(number));
            }
            source.Equations.push_back({number, std::string(fields[1]), {}, {}, {}});
        } else if (keyword == "meaning" || keyword == "term" || keyword == "names") {
            if (source.Equations.empty()) {
                throw where(Quoted(keyword) + " before the first equation");
            }
            TEquationDoc& eq = source.Equations.back();
            if (keyword == "meaning") {
                // Meaning lines are joined with one space. They are taken from the unsplit rest,
                // so a | inside them is kept.
                eq.Meaning += (eq.Meaning.empty() ? "" : " ") + std::string(rest);
            } else if (keyword == "names") {
                if (rest.empty() || FindVariable(rest) == 0 || !eq.Names.empty()) {
                    throw where("names VARIABLE expected, once per equation");
                }
                // The loop also reaches the current equation, but its Names is still empty and
                // rest is not, so it never matches itself.
                for (const TEquationDoc& other : source.Equations) {
                    if (other.Names == rest) {
                        throw where(std::string(rest) + " is named by equation " +
                                    std::to_string(other.Number) + " already");
                    }
                }
                eq.Names = std::string(rest);
            } else {
                if (fields.size() != 2 || fields[0].empty() || fields[1].empty()) {
                    throw where("term VARIABLE | FORMULA expected");
                }
                eq.Terms.push_back({std::string(fields[0]), std::string(fields[1])});
            }
        } else {
            throw where("unknown keyword " + Quoted(keyword));
        }
    }
    if (static_cast<int>(source.Equations.size()) != NumEqs) {
        throw TEquationSourceError("equations source: " + std::to_string(source.Equations.size()) +
                                   " equations instead of " + std::to_string(NumEqs));
    }
    return source;
}

// Quantities are evaluated in file order, each with only the earlier ones in names. A formula that
// uses a later quantity therefore fails as an unknown name.
TNamedValues QuantityValues(const TEquationSource& source, const Data_Real& D) {
    TNamedValues names;
    for (const TQuantityDoc& quantity : source.Quantities) {
        if (names.count(quantity.Name) != 0) {
            throw TEquationSourceError("quantity " + quantity.Name + " is named twice");
        }
        names.emplace(quantity.Name,
                      EvaluateFormula(ParseFormula(quantity.Formula), D, names, quantity.Formula));
    }
    return names;
}

// Term mismatches are collected as messages rather than thrown. Errors in quantities, in formulas
// and in BuildTableau still propagate.
std::vector<std::string> CheckEquationSource(const TEquationSource& source, const Data_Real& D) {
    std::vector<std::string> faults;
    const TNamedValues names = QuantityValues(source, D);
    auto M = std::make_unique<Tableau_Real>();
    BuildTableau(D, *M);
    for (const TEquationDoc& eq : source.Equations) {
        const std::string equation = "equation " + std::to_string(eq.Number);
        // Variables without a term keep 0, so a missing term is reported only where the tableau's
        // coefficient is not 0. A term listed twice is reported, and its later value is kept.
        Variable_Real documented{};
        Variable_Bool listed{};
        for (const TTermDoc& term : eq.Terms) {
            const Variable v = FindVariable(term.Variable);
            if (v == 0) {
                faults.push_back(equation + ": no variable is named " + Quoted(term.Variable));
                continue;
            }
            if (listed(v)) {
                faults.push_back(equation + ": " + term.Variable + " is listed twice");
            }
            listed(v) = true;
            documented(v) = EvaluateFormula(ParseFormula(term.Formula), D, names, term.Formula);
        }
        if (!eq.Names.empty() && !listed(FindVariable(eq.Names))) {
            faults.push_back(equation + ": it names " + eq.Names + ", which has no term in it");
        }
        for (Variable v = 1; v <= NumVars; ++v) {
            const double model = (*M)(eq.Number, v);
            const double doc = documented(v);
            // The tolerance is relative when the coefficient's magnitude is above 1 and absolute
            // below. For a coefficient of 250, a documented 250.0000001 differs by 1e-7, which is
            // under 2.5e-7, so it passes.
            if (std::abs(model - doc) > 1e-9 * std::max(1.0, std::abs(model))) {
                faults.push_back(equation + ", " + VarName(v) + ": the documents give " +
                                 NumberText(doc) + ", the program " + NumberText(model));
            }
        }
    }
    return faults;
}

const TEquationSource& ModelEquations() {
    // Parsed on the first call. If that parse throws, the static stays uninitialised and the next
    // call parses again.
    static const TEquationSource source = ParseEquationSource(EquationsSourceText());
    return source;
}

const TEquationDoc& EquationDocOf(Equation eq) {
    assert(eq >= 1 && eq <= NumEqs);
    return ModelEquations().Equations[static_cast<std::size_t>(eq - 1)];
}

Equation NamingEquation(Variable v) {
    // Built once from the names lines. A variable that no equation names maps to 0, and any v
    // outside 1 to NumVars also gives 0.
    static const Vec1<Equation, NumVars> naming = [] {
        Vec1<Equation, NumVars> n{};
        for (const TEquationDoc& eq : ModelEquations().Equations) {
            if (const Variable named = FindVariable(eq.Names); named != 0) {
                n(named) = eq.Number;
            }
        }
        return n;
    }();
    return v >= 1 && v <= NumVars ? naming(v) : 0;
}

} // namespace kv

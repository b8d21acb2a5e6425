/*
 * Turns the parsed coefficient formulas of the model's equations into one-line plain text.
 * TFormulaWriter walks a TFormula tree recursively, and its wrapped adds parentheses only where a
 * child binds less tightly than its place needs, by the levels of Binding. Signed pulls a leading
 * minus off a term, so that the solved and linear forms can fold each term's sign into the " + "
 * or " - " joins that AppendTerm writes. The public functions find an equation's terms through
 * EquationDocOf and TermOf, parse each term's Formula with ParseFormula and write the pieces with
 * one writer over ModelEquations().
 */
#include "equationtext.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

namespace kv {

namespace {

const QString Product = QString(QChar(0x00b7));

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// How tightly a formula binds when written on a line: sums 1, products and
// divisions 2, signs 3, the rest 4. A safe ratio is written with words and
// binds like a sum.
int Binding(const TFormula& n) {
    switch (n.Kind) {
    case TFormula::fkAdd:
    case TFormula::fkSubtract:
    case TFormula::fkSafeRatio:
        return 1;
    case TFormula::fkMultiply:
    case TFormula::fkDivide:
        return 2;
    case TFormula::fkNegate:
        return 3;
    // Numbers, cells and names bind at 4, so they are never enclosed.
    default:
        return 4;
    }
}

class TFormulaWriter {
public:
    explicit TFormulaWriter(const TEquationSource& source) : FSource(source) {}

    QString text(const TFormula& n) const {
        switch (n.Kind) {
        case TFormula::fkNumber:
            return Q(n.Text);
        // A cell is looked up by (Row, Col) in the source's Flows; a cell without a named flow is
        // written as "D(r,c)".
        case TFormula::fkCell: {
            const auto it = FSource.Flows.find({n.Row, n.Col});
            return it != FSource.Flows.end() ? PlainSymbol(it->second.Html)
                                             : QStringLiteral("D(%1,%2)").arg(n.Row).arg(n.Col);
        }
        case TFormula::fkName:
            return Q(n.Text);
        case TFormula::fkNegate:
            // Only operands that bind at 3 or more stay bare: -a and --a, but -(a·b) and -(a + b).
            return QLatin1Char('-') + wrapped(n.Kids[0], 3);
        case TFormula::fkAdd:
            // Every formula binds at 1 or more, so neither side of a sum is ever enclosed: a + (b
            // - c) is written a + b - c, which has the same value.
            return text(n.Kids[0]) + QStringLiteral(" + ") + wrapped(n.Kids[1], 1);
        case TFormula::fkSubtract:
            // The right side is enclosed when it is a sum, a difference or a safe ratio, so a - (b
            // + c) keeps its parentheses; the left side never is.
            return text(n.Kids[0]) + QStringLiteral(" - ") + wrapped(n.Kids[1], 2);
        case TFormula::fkMultiply:
            // A division inside a product keeps its parentheses: (a / b)·(c / d).
            return wrapped(n.Kids[0], 3) + Product + wrapped(n.Kids[1], 3);
        case TFormula::fkDivide:
            // The numerator is enclosed only when it is a sum. The denominator is enclosed unless
            // it is a number, cell or name: a / (b·c), a / (-b).
            return wrapped(n.Kids[0], 2) + QStringLiteral(" / ") + wrapped(n.Kids[1], 4);
        case TFormula::fkSafeRatio: {
            // Kids[0] / Kids[1] is the ratio, and Kids[2] is the value used when Kids[1] is 0; the
            // template takes the ratio, then the default, then the denominator.
            const QString ratio =
                wrapped(n.Kids[0], 2) + QStringLiteral(" / ") + wrapped(n.Kids[1], 4);
            //: A ratio with its default: "1 / η1 (1000 when η1 is 0)".
            return QCoreApplication::translate("kv::FormulaText", "%1 (%2 when %3 is 0)")
                .arg(ratio, text(n.Kids[2]), text(n.Kids[1]));
        }
        }
        // Reached only by a kind the switch does not list, which is written as empty text.
        return {};
    }

    // Encloses n when it binds less tightly than needed. For example, a sum (1) as a numerator
    // (needed 2) becomes (a + b) / c.
    QString wrapped(const TFormula& n, int needed) const {
        return Binding(n) >= needed ? text(n) : QLatin1Char('(') + text(n) + QLatin1Char(')');
    }

private:
    const TEquationSource& FSource;
};

// A formula split into its sign and the rest: -a is (-1, a), -a / b is
// (-1, a / b) and -a·b is (-1, a·b).
struct TSigned {
    int Sign = 1;
    TFormula Body;
};

// n is taken by value so that its children can be moved into the result rather than copied.
TSigned Signed(TFormula n) {
    if (n.Kind == TFormula::fkNegate) {
        return {-1, std::move(n.Kids[0])};
    }
    // Only a minus on the first factor is pulled out; in -a·-b the second minus stays in the body.
    if ((n.Kind == TFormula::fkDivide || n.Kind == TFormula::fkMultiply) &&
        n.Kids[0].Kind == TFormula::fkNegate) {
        // The grandchild is moved into a local first, which keeps it alive while n.Kids[0], the
        // node that owns it, is replaced.
        TFormula numerator = std::move(n.Kids[0].Kids[0]);
        n.Kids[0] = std::move(numerator);
        return {-1, std::move(n)};
    }
    return {1, std::move(n)};
}

// Only a literal 1 counts; AppendTerm and the solved forms drop such a coefficient and write the
// bare name.
bool IsOne(const TFormula& n) {
    return n.Kind == TFormula::fkNumber && n.Value == 1.0;
}

// Matches a term by the variable's name and returns the first match, or nullptr. The pointer
// points into eq.Terms.
const TTermDoc* TermOf(const TEquationDoc& eq, Variable v) {
    const auto it = std::find_if(eq.Terms.begin(), eq.Terms.end(),
                                 [v](const TTermDoc& t) { return t.Variable == VarName(v); });
    return it == eq.Terms.end() ? nullptr : &*it;
}

// sign·coefficient·name written after the terms before it.
void AppendTerm(QString& out, int sign, const TFormula& coefficient, const std::string& name,
                const TFormulaWriter& writer) {
    // The first term gets only a bare "-" or nothing; each later term is joined by " - " or " + ".
    if (out.isEmpty()) {
        out += sign < 0 ? QStringLiteral("-") : QString();
    } else {
        out += sign < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ");
    }
    if (!IsOne(coefficient)) {
        // A product runs on ("a·b·x"); a division or a sum is enclosed.
        const bool enclosed = Binding(coefficient) < 2 || coefficient.Kind == TFormula::fkDivide;
        out += enclosed ? QLatin1Char('(') + writer.text(coefficient) + QLatin1Char(')')
                        : writer.text(coefficient);
        out += Product;
    }
    out += Q(name);
}

// Only fkName nodes give names; the set keeps each name once.
void CollectNames(const TFormula& n, std::set<std::string>& names) {
    if (n.Kind == TFormula::fkName) {
        names.insert(n.Text);
    }
    for (const TFormula& kid : n.Kids) {
        CollectNames(kid, names);
    }
}

} // namespace

// Text from '<' to the next '>' is dropped; a '<' with no later '>' is kept as text.
QString PlainSymbol(const std::string& html) {
    static const std::pair<const char*, char16_t> entities[] = {
        {"amp", u'&'},        {"lt", u'<'},         {"gt", u'>'},         {"quot", u'"'},
        {"nbsp", u'\u00a0'},  {"alpha", u'\u03b1'}, {"beta", u'\u03b2'},  {"gamma", u'\u03b3'},
        {"delta", u'\u03b4'}, {"eta", u'\u03b7'},   {"sigma", u'\u03c3'}, {"tau", u'\u03c4'},
    };
    const QString text = Q(html);
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('<')) {
            const qsizetype end = text.indexOf(QLatin1Char('>'), i);
            if (end >= 0) {
                i = end;
                continue;
            }
        }
        if (ch == QLatin1Char('&')) {
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            // At least one character must lie between '&' and ';'. "&;", an '&' with no ';' after
            // it, and an unknown or out-of-range entity are all copied unchanged.
            if (end > i + 1) {
                const QString name = text.mid(i + 1, end - i - 1);
                bool known = false;
                if (name.startsWith(QLatin1Char('#'))) {
                    bool ok = false;
                    // "#x" takes a hexadecimal code and "#" a decimal one; only codes 1..0x10ffff
                    // are decoded.
                    const uint code = name.startsWith(QLatin1String("#x"))
                                          ? name.mid(2).toUInt(&ok, 16)
                                          : name.mid(1).toUInt(&ok, 10);
                    if (ok && code > 0 && code <= 0x10ffff) {
                        const auto point = static_cast<char32_t>(code);
                        plain += QString::fromUcs4(&point, 1);
                        known = true;
                    }
                } else {
                    for (const auto& [entity, decoded] : entities) {
                        if (name == QLatin1String(entity)) {
                            plain += QChar(decoded);
                            known = true;
                        }
                    }
                }
                if (known) {
                    i = end;
                    continue;
                }
            }
        }
        plain += ch;
    }
    return plain;
}

QString FormulaText(const TFormula& formula, const TEquationSource& source) {
    return TFormulaWriter(source).text(formula);
}

// The term's formula text is parsed again on each call and written against the default source.
QString CoefficientFormulaText(Equation eq, Variable v) {
    const TTermDoc* term = TermOf(EquationDocOf(eq), v);
    return term ? FormulaText(ParseFormula(term->Formula)) : QString();
}

// Moving a(j)·j to the other side and dividing by a(v) gives -a(j) / a(v). The sign is the product
// of the two pulled-off signs, flipped once. For example, a(j) = 1 and a(v) = r1 give sign "-",
// body "1" and "-1 / r1".
QString SolvedCoefficientText(Equation eq, Variable j, Variable v) {
    const TEquationDoc& doc = EquationDocOf(eq);
    const TTermDoc* termJ = TermOf(doc, j);
    const TTermDoc* termV = TermOf(doc, v);
    if (!termJ || !termV) {
        return {};
    }
    const TFormulaWriter writer(ModelEquations());
    const TSigned a = Signed(ParseFormula(termJ->Formula));
    const TSigned own = Signed(ParseFormula(termV->Formula));
    const QString sign = -a.Sign * own.Sign < 0 ? QStringLiteral("-") : QString();
    if (IsOne(own.Body)) {
        // When a(v) is 1 and the result is negative, a sum is enclosed, -(a + b), while a product
        // stays -a·b.
        return sign + (sign.isEmpty() ? writer.text(a.Body) : writer.wrapped(a.Body, 2));
    }
    return sign + writer.wrapped(a.Body, 3) + QStringLiteral(" / ") + writer.wrapped(own.Body, 4);
}

// Each other term moves to the right side, so its sign is flipped and multiplied by the sign of
// v's coefficient. Only v's coefficient body divides the sum.
QString SolvedEquationText(Equation eq, Variable v) {
    const TEquationDoc& doc = EquationDocOf(eq);
    const TTermDoc* termV = TermOf(doc, v);
    if (!termV) {
        return {};
    }
    const TFormulaWriter writer(ModelEquations());
    const TSigned own = Signed(ParseFormula(termV->Formula));
    QString sum;
    for (const TTermDoc& term : doc.Terms) {
        if (term.Variable == VarName(v)) {
            continue;
        }
        const TSigned a = Signed(ParseFormula(term.Formula));
        AppendTerm(sum, -a.Sign * own.Sign, a.Body, term.Variable, writer);
    }
    if (sum.isEmpty()) {
        // When v is the only term in the equation, the right side reads "0".
        sum = QStringLiteral("0");
    }
    const QString left = Q(VarName(v)) + QStringLiteral(" = ");
    if (IsOne(own.Body)) {
        return left + sum;
    }
    // The sum is always enclosed here, because it may hold several terms.
    return left + QLatin1Char('(') + sum + QStringLiteral(") / ") + writer.wrapped(own.Body, 4);
}

// The terms are written in the order of the equation's documentation, each with its own sign
// restored, and the result ends with " = 0".
QString LinearEquationText(Equation eq) {
    const TFormulaWriter writer(ModelEquations());
    QString sum;
    for (const TTermDoc& term : EquationDocOf(eq).Terms) {
        const TSigned a = Signed(ParseFormula(term.Formula));
        AppendTerm(sum, a.Sign, a.Body, term.Variable, writer);
    }
    return sum + QStringLiteral(" = 0");
}

// Names are gathered from every term, but the result follows the order of
// ModelEquations().Quantities and lists each quantity once. The pointers point into that list.
std::vector<const TQuantityDoc*> QuantitiesOf(Equation eq) {
    std::set<std::string> names;
    for (const TTermDoc& term : EquationDocOf(eq).Terms) {
        CollectNames(ParseFormula(term.Formula), names);
    }
    std::vector<const TQuantityDoc*> used;
    for (const TQuantityDoc& quantity : ModelEquations().Quantities) {
        if (names.count(quantity.Name) != 0) {
            used.push_back(&quantity);
        }
    }
    return used;
}

} // namespace kv

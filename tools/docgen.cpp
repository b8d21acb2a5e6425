/*
 * Builds the model's PDF documents from HTML sources. GenerateDocuments reads the equations
 * source, checks it against the model on the default database and on a second checking database,
 * and runs each documented experiment with every solution method. Generator then replaces each
 * {{...}} field of an HTML source with tables and numbers built from those runs. WritePdf prints
 * the result page by page and adds an outline of its headings. Formulas from the equations source
 * are parsed by the model core and laid out by FormulaLayout, with fractions as nested tables;
 * every failure surfaces as DocError.
 */
#include "docgen.h"

#include "celltext.h"
#include "pdfoutline.h"
#include "solve.h"
#include "tableau.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace docgen {

namespace {

// The typographic minus sign, used in place of the hyphen-minus in the numbers and formulas of the
// documents.
const QChar Minus(0x2212);
const QString Credit = QStringLiteral("the WinVELMAR project");

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

QString esc(const std::string& s) {
    return q(s).toHtmlEscaped();
}

// FindVariable gives 0 for a name it does not know, and that becomes a DocError naming it.
kv::Variable variableNamed(const QString& name) {
    const kv::Variable v = kv::FindVariable(name.toStdString());
    if (v == 0) {
        throw DocError(QStringLiteral("no variable is named \"%1\"").arg(name));
    }
    return v;
}

// A parsed formula, read by the model core.
using Node = kv::TFormula;

// Runs f, reporting a fault of the equations source as DocError.
template <class F> auto reported(F f) -> decltype(f()) {
    // Only equations-source errors are converted; any other exception passes through unchanged.
    try {
        return f();
    } catch (const kv::TEquationSourceError& e) {
        throw DocError(QString::fromStdString(e.what()));
    }
}

Node parsed(const QString& formula) {
    return reported([&] { return kv::ParseFormula(formula.toStdString()); });
}

// ---- formulas as HTML -----------------------------------------------------------
//
// A formula is laid out as a row of pieces, each a run of text or a fraction
// (numerator over denominator, drawn as a small table with a rule between
// them); the document's text layout has no inline blocks, so a formula with
// a fraction becomes a one-row table of its pieces.

struct Piece {
    // Text is used only when Fraction is false, and Numerator and Denominator only when it is
    // true.
    QString Text;
    bool Fraction = false;
    std::vector<Piece> Numerator;
    std::vector<Piece> Denominator;
};
using Pieces = std::vector<Piece>;

// Text joins the last piece when that piece is text, so two text pieces never stand side by side;
// a new piece starts only on an empty row or after a fraction.
void appendText(Pieces& out, const QString& text) {
    if (!out.empty() && !out.back().Fraction) {
        out.back().Text += text;
    } else {
        out.push_back({text, false, {}, {}});
    }
}

// Copies fractions as they are and passes text through appendText, so joining two rows keeps the
// rule that neighbouring text is merged.
void appendPieces(Pieces& out, const Pieces& in) {
    for (const Piece& p : in) {
        if (p.Fraction) {
            out.push_back(p);
        } else {
            appendText(out, p.Text);
        }
    }
}

// A row with no fraction, built through appendText, holds at most one text piece, which is
// returned bare. Otherwise each piece becomes a cell of a one-row table. For a / b + c the row is
// the fraction and the text " + c", giving two cells, the first a two-row table of a over b.
// Numerators and denominators are laid out by the same function recursively.
QString piecesHtml(const Pieces& pieces) {
    const bool plain =
        std::none_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.Fraction; });
    if (plain) {
        return pieces.empty() ? QString() : pieces.front().Text;
    }
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>");
    for (const Piece& p : pieces) {
        if (!p.Fraction) {
            html += QStringLiteral("<td valign=\"middle\">") + p.Text + QStringLiteral("</td>");
            continue;
        }
        html += QStringLiteral("<td valign=\"middle\"><table cellspacing=\"0\" cellpadding=\"1\">"
                               "<tr><td align=\"center\" style=\"border-bottom: 1px solid "
                               "black\">") +
                piecesHtml(p.Numerator) + QStringLiteral("</td></tr><tr><td align=\"center\">") +
                piecesHtml(p.Denominator) + QStringLiteral("</td></tr></table></td>");
    }
    return html + QStringLiteral("</tr></table>");
}

// How tightly a node binds when laid out: sums 1, products 2, signs 3, the
// rest (numbers, names, fractions) 4.
int binding(const Node& n) {
    switch (n.Kind) {
    case Node::fkAdd:
    case Node::fkSubtract:
        return 1;
    case Node::fkMultiply:
        return 2;
    case Node::fkNegate:
        return 3;
    default:
        return 4;
    }
}

// Holds a reference to the flows map, so the map must outlive the layout. Database cells are shown
// by their flow's HTML, inserted without escaping. Names are escaped, and numbers keep their
// source text.
class FormulaLayout {
public:
    explicit FormulaLayout(const std::map<std::pair<int, int>, Flow>& flows) : FFlows(flows) {}

    Pieces layout(const Node& n) const {
        Pieces out;
        switch (n.Kind) {
        case Node::fkNumber:
            appendText(out, q(n.Text));
            break;
        case Node::fkCell: {
            const auto it = FFlows.find({n.Row, n.Col});
            if (it == FFlows.end()) {
                throw DocError(QStringLiteral("the database cell D(%1,%2) has no flow name")
                                   .arg(n.Row)
                                   .arg(n.Col));
            }
            appendText(out, q(it->second.Html));
            break;
        }
        case Node::fkName:
            appendText(out, esc(q(n.Text)));
            break;
        case Node::fkNegate:
            appendText(out, Minus);
            appendPieces(out, wrapped(n.Kids[0], 3));
            break;
        case Node::fkAdd:
        case Node::fkSubtract:
            appendPieces(out, layout(n.Kids[0]));
            appendText(out, n.Kind == Node::fkAdd ? QStringLiteral(" + ")
                                                  : QStringLiteral(" %1 ").arg(Minus));
            appendPieces(out, wrapped(n.Kids[1], n.Kind == Node::fkAdd ? 1 : 2));
            break;
        case Node::fkMultiply:
            appendPieces(out, wrapped(n.Kids[0], 2));
            appendText(out, QString(QChar(0x00b7)));
            appendPieces(out, wrapped(n.Kids[1], 2));
            break;
        case Node::fkDivide:
            // A sign in the numerator goes before the fraction.
            if (n.Kids[0].Kind == Node::fkNegate) {
                appendText(out, Minus);
                out.push_back(fraction(n.Kids[0].Kids[0], n.Kids[1]));
            } else {
                out.push_back(fraction(n.Kids[0], n.Kids[1]));
            }
            break;
        // The third child is the value used when the denominator is 0; it is written out after the
        // fraction.
        case Node::fkSafeRatio:
            out.push_back(fraction(n.Kids[0], n.Kids[1]));
            appendText(out, QStringLiteral(", or "));
            appendPieces(out, layout(n.Kids[2]));
            appendText(out, QStringLiteral(" when the denominator is 0"));
            break;
        }
        return out;
    }

private:
    // The node in parentheses when it binds less tightly than needed.
    Pieces wrapped(const Node& n, int needed) const {
        // Example: in −(a·b) the product binds 2 but a sign needs 3, so it is enclosed. A fraction
        // binds 4 and is never enclosed.
        if (binding(n) >= needed) {
            return layout(n);
        }
        Pieces out;
        appendText(out, QStringLiteral("("));
        appendPieces(out, layout(n));
        appendText(out, QStringLiteral(")"));
        return out;
    }
    Piece fraction(const Node& numerator, const Node& denominator) const {
        Piece p;
        p.Fraction = true;
        p.Numerator = layout(numerator);
        p.Denominator = layout(denominator);
        return p;
    }

    const std::map<std::pair<int, int>, Flow>& FFlows;
};

// Reads the whole file as UTF-8; a file that cannot be opened is a DocError naming its native
// path.
QString readSource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw DocError(QStringLiteral("cannot read %1").arg(QDir::toNativeSeparators(path)));
    }
    return QString::fromUtf8(f.readAll());
}

// A database whose shares all differ from the default ones, with export
// subsidies, so that a formula that only happens to match the defaults is
// caught.
kv::Data_Real checkingDatabase() {
    kv::Data_Real D;
    kv::DefaultData(D);
    D(10, 1) = 1.5;
    D(11, 1) = 0.5;
    D(1, 3) = 20;
    D(3, 3) = 2;
    D(5, 2) = 18;
    D(4, 5) = -4;
    D(10, 4) = 3;
    // A true result from DeriveData is reported as a negative flow, which would make the database
    // useless for checking.
    if (kv::DeriveData(D)) {
        throw DocError(QStringLiteral("the checking database has a negative flow"));
    }
    return D;
}

// The start of a table across the page; widths in per cent of the page, one
// per heading, or none to let the layout decide.
QString tableStart(const QStringList& headings, const QList<int>& widths = {}) {
    // The first widths.size() headings get a width and the rest none. The caller adds the rows and
    // the closing </table>.
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "width=\"100%\"><tr>");
    for (qsizetype i = 0; i < headings.size(); ++i) {
        html += i < widths.size() ? QStringLiteral("<th width=\"%1%\">").arg(widths[i])
                                  : QStringLiteral("<th>");
        html += headings[i] + QStringLiteral("</th>");
    }
    return html + QStringLiteral("</tr>");
}

} // namespace

// The names are copied into the model core's value map. The text is converted once, then parsed
// and also passed along with the parsed formula.
double EvaluateFormula(const QString& formula, const kv::Data_Real& D,
                       const QMap<QString, double>& names) {
    kv::TNamedValues values;
    for (auto it = names.begin(); it != names.end(); ++it) {
        values.emplace(it.key().toStdString(), it.value());
    }
    const std::string text = formula.toStdString();
    return reported([&] { return kv::EvaluateFormula(kv::ParseFormula(text), D, values, text); });
}

EquationSource ParseEquationSource(const QString& text) {
    return reported([&] { return kv::ParseEquationSource(text.toStdString()); });
}

QMap<QString, double> EvaluateQuantities(const EquationSource& source, const kv::Data_Real& D) {
    QMap<QString, double> names;
    for (const auto& [name, value] : reported([&] { return kv::QuantityValues(source, D); })) {
        names.insert(q(name), value);
    }
    return names;
}

QStringList CheckAgainstModel(const EquationSource& source, const kv::Data_Real& D) {
    QStringList faults;
    for (const std::string& fault : reported([&] { return kv::CheckEquationSource(source, D); })) {
        faults << q(fault);
    }
    return faults;
}

// Example: −0.0004 with 2 decimals formats as -0.00, which the pattern matches, so it is shown as
// 0.00. −1.5 becomes −1.50 with the typographic minus.
QString FormatNumber(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    static const QRegularExpression negativeZero(QStringLiteral("^-0(\\.0*)?$"));
    if (negativeZero.match(text).hasMatch()) {
        text.remove(0, 1);
    }
    return text.replace(QLatin1Char('-'), Minus);
}

QString FormulaHtml(const QString& formula, const EquationSource& source) {
    return piecesHtml(FormulaLayout(source.Flows).layout(parsed(formula)));
}

// Each term is shown as coefficient·variable, joined by + or −, and closed by = 0. A leading sign
// on the coefficient, or on a fraction's numerator, is taken out and becomes the joining sign. So
// a term -a / b for y adds " − ", the fraction a over b, then "·y". A coefficient that reduces to
// the number 1 is left out with its dot, and a sum is enclosed in parentheses.
QString LinearFormHtml(const EquationDoc& equation, const EquationSource& source) {
    const FormulaLayout layout(source.Flows);
    Pieces out;
    bool first = true;
    for (const Term& term : equation.Terms) {
        Node n = parsed(q(term.Formula));
        // A leading sign joins the terms: " - 0.5·x" rather than " + -0.5·x".
        bool negative = false;
        if (n.Kind == Node::fkNegate) {
            negative = true;
            Node inner = std::move(n.Kids[0]);
            n = std::move(inner);
        } else if (n.Kind == Node::fkDivide && n.Kids[0].Kind == Node::fkNegate) {
            negative = true;
            Node inner = std::move(n.Kids[0].Kids[0]);
            n.Kids[0] = std::move(inner);
        }
        if (first) {
            if (negative) {
                appendText(out, Minus);
            }
        } else {
            appendText(out, negative ? QStringLiteral(" %1 ").arg(Minus) : QStringLiteral(" + "));
        }
        first = false;
        // After the sign is removed, a coefficient parsed as a sign over 1 reaches here as the
        // number 1 and is dropped too.
        if (!(n.Kind == Node::fkNumber && n.Value == 1.0)) {
            if (binding(n) < 2) {
                appendText(out, QStringLiteral("("));
                appendPieces(out, layout.layout(n));
                appendText(out, QStringLiteral(")"));
            } else {
                appendPieces(out, layout.layout(n));
            }
            appendText(out, QString(QChar(0x00b7)));
        }
        appendText(out, esc(q(term.Variable)));
    }
    appendText(out, QStringLiteral(" = 0"));
    return piecesHtml(out);
}

// The ids are what {{...}} fields name. Each exchange pair gives first the variable made
// exogenous, then the one made endogenous.
std::vector<Experiment> DocumentExperiments() {
    return {
        {QStringLiteral("t2"), {}, {{QStringLiteral("t2"), -10.0}}},
        {QStringLiteral("phi10"), {}, {{QStringLiteral("phi"), 10.0}}},
        {QStringLiteral("t2long"),
         {{QStringLiteral("p(32)1"), QStringLiteral("k1")},
          {QStringLiteral("p(32)2"), QStringLiteral("k2")}},
         {{QStringLiteral("t2"), -10.0}}},
    };
}

// Starts from the default closure and applies each exchange. The first variable of a pair must be
// endogenous and the second exogenous, otherwise DocError. j is the position of the second in the
// exogenous list. Every method is then solved from the default database with the shocks in a fresh
// results vector. A failed method is still stored, so Methods[method − 1] always belongs to that
// method.
ExperimentRun RunExperiment(const Experiment& experiment) {
    ExperimentRun run;
    run.Setup = experiment;
    kv::DefaultClosure(run.Closure);
    for (const auto& [toExo, toEndo] : experiment.Exchanges) {
        const kv::Variable out = variableNamed(toExo);
        const kv::Variable in = variableNamed(toEndo);
        if (!run.Closure.Endo(out) || run.Closure.Endo(in)) {
            throw DocError(QStringLiteral("experiment %1: cannot exchange %2 with %3")
                               .arg(experiment.Id, toExo, toEndo));
        }
        int j = 0;
        for (int k = 1; k <= kv::NumExo; ++k) {
            if (run.Closure.ExoList(k) == in) {
                j = k;
            }
        }
        kv::ExchangeVariables(run.Closure, run.Closure.EndoPos(out), j);
    }
    kv::Data_Real base;
    kv::DefaultData(base);
    for (kv::SolutionMethod method = 1; method <= kv::NumMethods; ++method) {
        MethodRun m;
        for (const auto& [name, shock] : experiment.Shocks) {
            const kv::Variable v = variableNamed(name);
            // A shock may only be given to an exogenous variable of the run's closure, after its
            // exchanges.
            if (run.Closure.Endo(v)) {
                throw DocError(
                    QStringLiteral("experiment %1: %2 is not exogenous").arg(experiment.Id, name));
            }
            m.Results(v) = shock;
        }
        // No check file: the documents need only the results.
        const kv::SolveResult r = kv::SolveModel(method, base, m.NewData, m.Results, run.Closure);
        // A singular system or a negative flow marks the method failed; fields that need its
        // numbers then refuse it.
        m.Success = !r.singular && !r.negativeFlow;
        run.Methods.push_back(m);
    }
    return run;
}

// ---- Generator ----------------------------------------------------------------

Generator::Generator(EquationSource equations, std::vector<ExperimentRun> runs)
    : FEquations(std::move(equations)), FRuns(std::move(runs)) {
    kv::DefaultData(FBase);
}

// Each field's text, trimmed and split on ':', goes to placeholder. For example
// {{value:t2:1:x(11)4:3}} gives value, t2, 1, x(11)4 and 3. The pattern admits no braces inside a
// field, so any {{ or }} left after replacement belongs to a malformed field.
QString Generator::Expand(const QString& source) const {
    static const QRegularExpression field(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
    QString out;
    qsizetype last = 0;
    auto it = field.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += source.mid(last, m.capturedStart() - last);
        out += placeholder(m.captured(1).trimmed().split(QLatin1Char(':')));
        last = m.capturedEnd();
    }
    out += source.mid(last);
    if (out.contains(QStringLiteral("{{")) || out.contains(QStringLiteral("}}"))) {
        throw DocError(QStringLiteral("an unfinished {{...}} field is left in a document"));
    }
    return out;
}

// A linear search by id; an unknown id is a DocError.
const ExperimentRun& Generator::run(const QString& id) const {
    for (const ExperimentRun& r : FRuns) {
        if (r.Setup.Id == id) {
            return r;
        }
    }
    throw DocError(QStringLiteral("no experiment \"%1\"").arg(id));
}

// Fields: database:base, database:id:method, variables, closure, flows, quantities, equations,
// equations:list, experiment:id with an optional comma list of names, value or
// absvalue:id:method:variable with optional decimals, cell:base:row:column:decimals, and
// homogeneity:id. Any other name or part count is a DocError.
QString Generator::placeholder(const QStringList& parts) const {
    const QString what = parts.value(0);
    // Reads the experiment id from part 1 and the method number from the given part. The number
    // must be a valid method whose solution succeeded.
    const auto methodRun = [this, &parts](int index) -> const MethodRun& {
        const ExperimentRun& r = run(parts.value(1));
        bool ok = false;
        const int method = parts.value(index).toInt(&ok);
        if (!ok || !kv::IsMethod(method)) {
            throw DocError(QStringLiteral("{{%1}}: method 1 to %2 expected")
                               .arg(parts.join(':'))
                               .arg(kv::NumMethods));
        }
        const MethodRun& m = r.Methods[static_cast<std::size_t>(method - 1)];
        if (!m.Success) {
            throw DocError(QStringLiteral("{{%1}}: that solution failed").arg(parts.join(':')));
        }
        return m;
    };
    if (what == QLatin1String("database") && parts.size() == 2 &&
        parts[1] == QLatin1String("base")) {
        return databaseTable(FBase);
    }
    if (what == QLatin1String("database") && parts.size() == 3) {
        return databaseTable(methodRun(2).NewData);
    }
    if (what == QLatin1String("variables") && parts.size() == 1) {
        return variablesTable();
    }
    if (what == QLatin1String("closure") && parts.size() == 1) {
        return closureTable();
    }
    if (what == QLatin1String("flows") && parts.size() == 1) {
        return flowsTable();
    }
    if (what == QLatin1String("quantities") && parts.size() == 1) {
        return quantitiesTable();
    }
    if (what == QLatin1String("equations") && parts.size() == 1) {
        return equationsSection();
    }
    if (what == QLatin1String("equations") && parts.size() == 2 &&
        parts[1] == QLatin1String("list")) {
        return equationsList();
    }
    if (what == QLatin1String("experiment") && (parts.size() == 2 || parts.size() == 3)) {
        return experimentTable(run(parts[1]), parts.size() == 3 ? parts[2].split(QLatin1Char(','))
                                                                : QStringList());
    }
    if ((what == QLatin1String("value") || what == QLatin1String("absvalue")) &&
        (parts.size() == 4 || parts.size() == 5)) {
        const MethodRun& m = methodRun(2);
        const double value = m.Results(variableNamed(parts[3]));
        // Decimals default to 2. A non-numeric count converts to 0 decimals rather than failing.
        const int decimals = parts.size() == 5 ? parts[4].toInt() : 2;
        return FormatNumber(what == QLatin1String("absvalue") ? std::abs(value) : value, decimals);
    }
    if (what == QLatin1String("cell") && parts.size() == 5 && parts[1] == QLatin1String("base")) {
        bool okRow = false;
        bool okCol = false;
        const int r = parts[2].toInt(&okRow);
        const int c = parts[3].toInt(&okCol);
        // Only cells with rows 1 to DataRows and columns 1 to DataCols are accepted; row and
        // column labels are not.
        if (!okRow || !okCol || r < 1 || r > kv::DataRows || c < 1 || c > kv::DataCols) {
            throw DocError(QStringLiteral("{{%1}}: no such cell").arg(parts.join(':')));
        }
        return FormatNumber(FBase(r, c), parts[4].toInt());
    }
    if (what == QLatin1String("homogeneity") && parts.size() == 2) {
        return homogeneity(run(parts[1]));
    }
    throw DocError(QStringLiteral("unknown field {{%1}}").arg(parts.join(':')));
}

// Row 0 of the cell texts gives the headings and column 0 the row labels. An empty cell becomes
// &nbsp; so that no table cell is left empty.
QString Generator::databaseTable(const kv::Data_Real& D) const {
    // The cells read as on the Data page; only the minus sign is typeset.
    const auto cell = [&D](int r, int c) {
        QString text = kv::DataCellText(D, r, c).trimmed();
        return text.isEmpty() ? QStringLiteral("&nbsp;")
                              : esc(text.replace(QLatin1Char('-'), Minus));
    };
    QStringList headings;
    for (int c = 0; c <= kv::DataCols; ++c) {
        headings << cell(0, c);
    }
    QString html = tableStart(headings);
    for (int r = 1; r <= kv::DataRows; ++r) {
        html += QStringLiteral("<tr><td>") + cell(r, 0) + QStringLiteral("</td>");
        for (int c = 1; c <= kv::DataCols; ++c) {
            html += QStringLiteral("<td align=\"right\">") + cell(r, c) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Uses the default closure and a tableau built from the default database. An equation is listed
// for a variable when its entry for that variable is non-zero, so the list follows the default
// coefficients.
QString Generator::variablesTable() const {
    kv::TClosure closure;
    kv::DefaultClosure(closure);
    kv::Tableau_Real M;
    kv::BuildTableau(FBase, M);
    QString html = tableStart({QStringLiteral("No."), QStringLiteral("Name"),
                               QStringLiteral("Description"), QStringLiteral("Unit"),
                               QStringLiteral("Default closure"), QStringLiteral("In equations")},
                              {5, 9, 30, 15, 16, 25});
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        QString closureText = QStringLiteral("endogenous");
        // An exogenous variable is shown with its place k in the exogenous list.
        for (int k = 1; k <= kv::NumExo; ++k) {
            if (closure.ExoList(k) == v) {
                closureText = QStringLiteral("<b>exogenous</b> (%1)").arg(k);
            }
        }
        QStringList equations;
        for (kv::Equation i = 1; i <= kv::NumEqs; ++i) {
            if (M(i, v) != 0.0) {
                equations << QString::number(i);
            }
        }
        const QString unit = v == kv::DelB ? QStringLiteral("change in money units ($US)")
                                           : QStringLiteral("per cent");
        html += QStringLiteral("<tr><td align=\"right\">%1</td><td><b>%2</b></td><td>%3</td>"
                               "<td>%4</td><td>%5</td><td>%6</td></tr>")
                    .arg(v)
                    .arg(esc(q(kv::VarName(v))), esc(q(kv::VarDesc(v))), unit, closureText,
                         equations.join(QStringLiteral(", ")));
    }
    return html + QStringLiteral("</table>");
}

// One row for each place of the default exogenous list, in place order.
QString Generator::closureTable() const {
    kv::TClosure closure;
    kv::DefaultClosure(closure);
    QString html = tableStart(
        {QStringLiteral("Place"), QStringLiteral("Variable"), QStringLiteral("Description")});
    for (int k = 1; k <= kv::NumExo; ++k) {
        const kv::Variable v = closure.ExoList(k);
        html += QStringLiteral("<tr><td align=\"right\">%1</td><td><b>%2</b></td><td>%3</td></tr>")
                    .arg(k)
                    .arg(esc(q(kv::VarName(v))), esc(q(kv::VarDesc(v))));
    }
    return html + QStringLiteral("</table>");
}

// Flows is keyed by row and column, so the rows come out in row order, then column order. The
// flow's Html is inserted as markup, while its meaning is escaped.
QString Generator::flowsTable() const {
    QString html = tableStart({QStringLiteral("Flow"), QStringLiteral("Meaning"),
                               QStringLiteral("Row, column of the database"),
                               QStringLiteral("Default value")});
    for (const auto& [cell, flow] : FEquations.Flows) {
        const auto [r, c] = cell;
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3, %4</td>"
                               "<td align=\"right\">%5</td></tr>")
                    .arg(q(flow.Html), esc(flow.Meaning))
                    .arg(r)
                    .arg(c)
                    .arg(FormatNumber(FBase(r, c), 2));
    }
    return html + QStringLiteral("</table>");
}

// Values are computed once on the default database and shown with 6 decimals. A quantity absent
// from the map shows as 0, the QMap default.
QString Generator::quantitiesTable() const {
    const QMap<QString, double> values = EvaluateQuantities(FEquations, FBase);
    QString html = tableStart({QStringLiteral("Name"), QStringLiteral("Formula"),
                               QStringLiteral("Meaning"), QStringLiteral("Default value")});
    for (const Quantity& quantity : FEquations.Quantities) {
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td><td>%3</td>"
                               "<td align=\"right\">%4</td></tr>")
                    .arg(esc(quantity.Name), FormulaHtml(q(quantity.Formula), FEquations),
                         esc(quantity.Meaning), FormatNumber(values.value(q(quantity.Name)), 6));
    }
    return html + QStringLiteral("</table>");
}

// Each equation gets a heading, its meaning, its linear form, and a table of its terms. Each
// term's coefficient is evaluated on the default database with the quantity values available by
// name.
QString Generator::equationsSection() const {
    const QMap<QString, double> names = EvaluateQuantities(FEquations, FBase);
    QString html;
    for (const EquationDoc& eq : FEquations.Equations) {
        html += QStringLiteral("<h3>Equation %1: %2</h3>").arg(eq.Number).arg(esc(eq.Title));
        html += QStringLiteral("<p>") + esc(eq.Meaning) + QStringLiteral("</p>");
        html += QStringLiteral("<p class=\"eq\">") + LinearFormHtml(eq, FEquations) +
                QStringLiteral("</p>");
        html += tableStart({QStringLiteral("Variable"), QStringLiteral("Coefficient"),
                            QStringLiteral("Value on the default database")});
        for (const Term& term : eq.Terms) {
            html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td><td align=\"right\">%3</td>"
                                   "</tr>")
                        .arg(esc(term.Variable), FormulaHtml(q(term.Formula), FEquations),
                             FormatNumber(EvaluateFormula(q(term.Formula), FBase, names), 6));
        }
        html += QStringLiteral("</table>");
    }
    return html;
}

QString Generator::equationsList() const {
    QString html = tableStart(
        {QStringLiteral("No."), QStringLiteral("Equation"), QStringLiteral("Linear form")});
    for (const EquationDoc& eq : FEquations.Equations) {
        html += QStringLiteral("<tr><td align=\"right\">%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(eq.Number)
                    .arg(esc(eq.Title), LinearFormHtml(eq, FEquations));
    }
    return html + QStringLiteral("</table>");
}

// Rows are every variable in number order, or only the named ones in the given order. Columns are
// one per entry of kv::Methods, filled from run.Methods in stored order. A value has 3 decimals
// and '#' before it when the variable is exogenous in the run's closure; a failed method shows
// "failed".
QString Generator::experimentTable(const ExperimentRun& run, const QStringList& names) const {
    std::vector<kv::Variable> rows;
    if (names.isEmpty()) {
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            rows.push_back(v);
        }
    } else {
        for (const QString& name : names) {
            rows.push_back(variableNamed(name.trimmed()));
        }
    }
    QStringList headings{QStringLiteral("Variable"), QStringLiteral("Description")};
    QList<int> widths{9, 26};
    for (const kv::TMethodFacts& method : kv::Methods) {
        headings << q(method.Caption);
        widths << 13;
    }
    QString html = tableStart(headings, widths);
    for (const kv::Variable v : rows) {
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td>")
                    .arg(esc(q(kv::VarName(v))), esc(q(kv::VarDesc(v))));
        for (const MethodRun& m : run.Methods) {
            QString text = QStringLiteral("failed");
            if (m.Success) {
                text = FormatNumber(m.Results(v), 3);
                if (!run.Closure.Endo(v)) {
                    text.prepend(QLatin1Char('#'));
                }
            }
            html += QStringLiteral("<td align=\"right\">") + text + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The expected change is the phi shock for a nominal variable and 0 otherwise, or 0 for all
// variables when phi is not shocked. The result is the largest deviation over all variables and
// methods, and any failed method is a DocError.
QString Generator::homogeneity(const ExperimentRun& run) const {
    // Every price and nominal value moves with the shocked exchange rate; the
    // real quantities stay.
    double shock = 0.0;
    for (const auto& [name, value] : run.Setup.Shocks) {
        if (name == QLatin1String("phi")) {
            shock = value;
        }
    }
    double worst = 0.0;
    for (const MethodRun& m : run.Methods) {
        if (!m.Success) {
            throw DocError(QStringLiteral("experiment %1 failed").arg(run.Setup.Id));
        }
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            const double expected = kv::IsNominal(v) ? shock : 0.0;
            worst = std::max(worst, std::abs(m.Results(v) - expected));
        }
    }
    // 0.5e-6 is the largest deviation that shows as 0.000000 with six decimals. For example a
    // nominal variable at 10.0000003 under a shock of 10 is off by 3e-7 and gives the text.
    if (worst < 0.5e-6) {
        return QStringLiteral("less than 0.000001");
    }
    return FormatNumber(worst, 6);
}

// ---- output -------------------------------------------------------------------

namespace {

// A heading of a laid-out document: its level (1 to 3), its text, and where it
// starts: the page (from 0) and the height from the foot of the page in points.
struct Heading {
    int Level;
    QString Title;
    int Page;
    double TopPt;
};

// Prints the document page by page onto the writer as the toolkit's own print
// does (2 cm margins, the page number at the bottom right), and returns where
// its headings landed.
std::vector<Heading> printDocument(const QTextDocument& source, QPdfWriter& writer) {
    writer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    QPainter painter(&writer);
    if (!painter.isActive()) {
        throw DocError(QStringLiteral("cannot paint on the PDF writer"));
    }
    std::unique_ptr<QTextDocument> doc(source.clone());
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    layout->setPaintDevice(&writer);
    // Frame margins are in the layout's 96-dpi units; the layout scales them
    // to the writer.
    const double sourceDpi = 96.0;
    // 2 cm in 96-dpi units: 2 / 2.54 × 96 ≈ 75.6.
    const double margin = 2 / 2.54 * sourceDpi;
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setLeftMargin(margin);
    frame.setRightMargin(margin);
    frame.setTopMargin(margin);
    frame.setBottomMargin(margin);
    doc->rootFrame()->setFrameFormat(frame);
    const QRectF body(0, 0, writer.width(), writer.height());
    doc->setPageSize(body.size());
    // The writer's logical resolution is the 300 set in WritePdf, so the scale is 300 / 96 = 3.125
    // and the 75.6-unit margin is about 236 device pixels.
    const double scale = writer.logicalDpiY() / sourceDpi;
    // The right edge of the body and the bottom margin line, lowered by the font's ascent plus 5
    // points in device pixels. The number is right-aligned at this point by subtracting its
    // advance when drawn.
    const QPointF pageNumberAt(body.width() - margin * scale,
                               body.height() - margin * scale +
                                   QFontMetrics(doc->defaultFont(), &writer).ascent() +
                                   5.0 * writer.logicalDpiY() / 72.0);

    const int pages = doc->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !writer.newPage()) {
            throw DocError(QStringLiteral("cannot start page %1 of the PDF").arg(page + 1));
        }
        painter.save();
        // The layout is one tall strip of page-high slices. Each page shifts the painter up by
        // page × height and clips to its own slice, so only that slice is drawn.
        painter.translate(body.left(), body.top() - page * body.height());
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        // Clipping is turned off so that the page number, which lies in the margin below the
        // slice, is drawn.
        painter.setClipping(false);
        painter.setFont(doc->defaultFont());
        const QString number = QString::number(page + 1);
        painter.drawText(qRound(pageNumberAt.x() - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(pageNumberAt.y() + view.top()), number);
        painter.restore();
    }

    std::vector<Heading> headings;
    // PDF outline positions count up from the foot of the page in points. So the heading's offset
    // within its slice is converted to points (0.24 per pixel at 300 dpi), added to the paint
    // area's top, and subtracted from the full page height.
    const QRectF paint = writer.pageLayout().paintRectPoints();
    const QRectF full = writer.pageLayout().fullRectPoints();
    const double pointsPerPixel = 72.0 / writer.logicalDpiY();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > 3) {
            continue;
        }
        // The first line's top: a heading that does not fit at the foot of a
        // page moves to the next one, leaving its top margin behind.
        const QTextLayout* lines = block.layout();
        double y = layout->blockBoundingRect(block).top();
        if (lines != nullptr && lines->lineCount() > 0) {
            y = lines->position().y() + lines->lineAt(0).rect().top();
        }
        // The page is the slice holding the line's top, clamped so a rounding at the very end
        // still names an existing page.
        const int page = std::clamp(int(y / body.height()), 0, pages - 1);
        const double within = y - page * body.height();
        QString title = block.text().simplified();
        title.replace(QChar::LineSeparator, QLatin1Char(' '));
        headings.push_back({level, title.simplified(), page,
                            full.height() - (paint.top() + within * pointsPerPixel)});
    }
    return headings;
}

// Adds the headings to the PDF file as its outline.
void addOutline(const QString& path, const std::vector<Heading>& headings) {
    // Writes the outlined copy beside the file, then replaces the original with it. With no
    // headings the file is left unchanged.
    if (headings.empty()) {
        return;
    }
    std::vector<OutlineEntry> entries;
    for (const Heading& h : headings) {
        entries.push_back({h.Level, h.Title.toStdString(), h.Page, h.TopPt});
    }
    const QString written = path + QStringLiteral(".outline");
    WriteOutline(QFile::encodeName(path).toStdString(), QFile::encodeName(written).toStdString(),
                 entries);
    QFile::remove(path);
    if (!QFile::rename(written, path)) {
        throw DocError(QStringLiteral("cannot replace %1").arg(QDir::toNativeSeparators(path)));
    }
}

} // namespace

// A line is flagged when a letter directly precedes a final hyphen, after trailing spaces are
// removed. So "co-" is flagged, but "10-" and "--" are not. Lines are numbered from 1 in the
// messages.
QStringList LineEndHyphens(const QString& text) {
    static const QRegularExpression hyphenAtEnd(QStringLiteral("\\p{L}-$"));
    QStringList faults;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n];
        QString trimmed = line;
        while (!trimmed.isEmpty() && trimmed.back().isSpace()) {
            trimmed.chop(1);
        }
        if (hyphenAtEnd.match(trimmed).hasMatch()) {
            faults << QStringLiteral("line %1 ends in a hyphen: \"%2\"").arg(n + 1).arg(trimmed);
        }
    }
    return faults;
}

void WritePdf(const QString& html, const QString& styleSheet, const QString& path,
              const QString& title) {
    QTextDocument document;
    document.setDefaultStyleSheet(styleSheet);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(10.0);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.setMetaInformation(QTextDocument::DocumentTitle, title);

    // The old file is removed first, so the size check below sees only what this writer produced.
    QFile::remove(path);
    std::vector<Heading> headings;
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(Credit);
        headings = printDocument(document, writer);
    }
    if (QFileInfo(path).size() <= 0) {
        throw DocError(QStringLiteral("%1 was not written").arg(QDir::toNativeSeparators(path)));
    }
    // A DocError passes on unchanged; any other exception from the outline step is wrapped with
    // the file's path.
    try {
        addOutline(path, headings);
    } catch (const std::exception& e) {
        if (dynamic_cast<const DocError*>(&e)) {
            throw;
        }
        throw DocError(QStringLiteral("the outline of %1: %2")
                           .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(e.what())));
    }
}

// Runs in this order: parse equations.txt, check it on both databases and fail listing every
// fault, run the experiments, read document.css, then expand and print each source. A source with
// a line-end hyphen, or any failure, stops the loop, and PDFs already written are left in place.
// The paths written are returned in document order.
QStringList GenerateDocuments(const QString& sourceDir, const QString& outDir) {
    const QDir sources(sourceDir);
    const EquationSource equations =
        ParseEquationSource(readSource(sources.filePath(QStringLiteral("equations.txt"))));
    kv::Data_Real base;
    kv::DefaultData(base);
    QStringList faults = CheckAgainstModel(equations, base);
    // Checking on a second database with different shares catches a formula that matches the model
    // only on the default numbers.
    for (const QString& fault : CheckAgainstModel(equations, checkingDatabase())) {
        faults << fault + QStringLiteral(" (checking database)");
    }
    if (!faults.isEmpty()) {
        throw DocError(QStringLiteral("the equations source does not describe the model:\n") +
                       faults.join(QLatin1Char('\n')));
    }

    std::vector<ExperimentRun> runs;
    for (const Experiment& e : DocumentExperiments()) {
        runs.push_back(RunExperiment(e));
    }

    const Generator generator(equations, std::move(runs));
    const QString style = readSource(sources.filePath(QStringLiteral("document.css")));
    struct Document {
        const char* Source;
        const char* Output;
        const char* Title;
    };
    const Document documents[] = {
        {"chapter.html", "KRTW-Chapter-2.pdf", "Chapter 2: The KV model"},
        {"equations.html", "EQUATION.pdf", "The equations of the KV model"},
        {"vars.html", "VARS.pdf", "The variables of the KV model"},
    };
    QDir().mkpath(outDir);
    QStringList written;
    for (const Document& d : documents) {
        const QString text = readSource(sources.filePath(d.Source));
        const QStringList hyphens = LineEndHyphens(text);
        if (!hyphens.isEmpty()) {
            throw DocError(QString::fromLatin1(d.Source) + QStringLiteral(": ") +
                           hyphens.join(QStringLiteral("; ")) +
                           QStringLiteral(" (the document would show the hyphen and a space)"));
        }
        const QString html = generator.Expand(text);
        const QString path = QDir(outDir).filePath(QString::fromLatin1(d.Output));
        WritePdf(html, style, path, QString::fromLatin1(d.Title));
        written << path;
    }
    return written;
}

} // namespace docgen

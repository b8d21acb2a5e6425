#include "kvsolve_run.h"

#include "closurecheck.h"
#include "csvrow.h"
#include "decompose.h"
#include "divisors.h"
#include "equations.h"
#include "equationsource.h"
#include "experimentfile.h"
#include "kvsolve_compare.h"
#include "kvsolve_mark.h"
#include "kvsolve_sensitivity.h"
#include "model.h"

#ifdef KVSOLVE_TABLE_FORMATS
#include "pagetables.h"
#include "simtab.h"
#include "txtfile.h"

#include <QDateTime>
#endif

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

namespace kvsolve {

namespace {

// A usage error: reported on one line, status 64, nothing computed.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The options that take a value, for naming the option an argument belongs to.
const std::set<std::string, std::less<>> ValueOptions{
    "--method", "--swap",       "--shock", "--data",  "--title", "--format",
    "--tem",    "--experiment", "--save",  "--steps", "--mark"};

// The most steps --steps takes: a run of this many takes about a second.
constexpr int MaxEulerSteps = 10000;

using kv::ValidUtf8;

// An argument as a message shows it, in single quotes: control characters and
// bytes that are not UTF-8 written as \xNN.
std::string Quoted(std::string_view s) {
    return "'" + kv::PrintableText(s) + "'";
}

// Refuses an argument that is not UTF-8 or holds a control character, naming
// the option it belongs to.
void CheckArgumentText(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string owner;
        if (arg.rfind("--", 0) == 0 && arg.size() > 2) {
            owner = arg.substr(0, arg.find('='));
        } else if (i > 0 && ValueOptions.count(args[i - 1]) > 0) {
            owner = args[i - 1];
        } else {
            owner = "argument " + std::to_string(i + 1);
        }
        std::size_t bad = 0;
        if (!ValidUtf8(owner, bad)) {
            owner = Quoted(owner);
        }
        if (!ValidUtf8(arg, bad)) {
            throw UsageError(owner + ": " + Quoted(arg) + " is not valid UTF-8 (byte " +
                             std::to_string(bad + 1) + ")");
        }
        for (const char ch : arg) {
            const auto b = static_cast<unsigned char>(ch);
            if (b < 0x20 || b == 0x7f) {
                throw UsageError(owner + ": " + Quoted(arg) + " holds a control character");
            }
        }
    }
}

double ParseNumber(std::string_view text, const std::string& what) {
    if (text.empty()) {
        throw UsageError(what + ": a number is missing");
    }
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') {
        ++first;
    }
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range && ptr == last) {
        throw UsageError(what + ": " + Quoted(text) +
                         " is out of range (too large or too small for a number)");
    }
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) {
        throw UsageError(what + ": not a number: " + Quoted(text));
    }
    return value;
}

// A whole number as typed: an optional sign and decimal digits, nothing
// before or after them.
int WholeNumber(std::string_view text, const std::string& what) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        throw UsageError(what + ": not a whole number: " + Quoted(text));
    }
    int value = 0;
    const char* first = text.data() + (text.front() == '+' ? 1 : 0);
    if (std::from_chars(first, text.data() + text.size(), value).ec != std::errc()) {
        throw UsageError(what + ": " + Quoted(text) + " is out of range");
    }
    return value;
}

std::string NumberText(double value) {
    char buf[32];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("?");
}

// The range as the help and the messages say it: "-99 to 500".
std::string RangeText(const kv::TInputRange& range) {
    return NumberText(range.Min) + " to " + NumberText(range.Max);
}

void CheckRange(double value, std::string_view typed, const kv::TInputRange& range,
                const std::string& what) {
    if (!range.Holds(value)) {
        throw UsageError(what + ": value out of range: " + std::string(typed) + " (allowed " +
                         RangeText(range) + ")");
    }
}

kv::Variable NamedVariable(std::string_view name, const std::string& what) {
    const kv::Variable v = kv::FindVariable(name);
    if (v == 0) {
        throw UsageError(what + ": unknown variable " + Quoted(name));
    }
    return v;
}

// Splits "A<sep>B" of the option's argument; form names the parts for the message.
std::pair<std::string, std::string> SplitAt(const std::string& text, char sep,
                                            const std::string& what, std::string_view form) {
    const auto pos = text.find(sep);
    if (pos == std::string::npos) {
        throw UsageError(what + ": expects " + std::string(form) + ", got " +
                         (text.empty() ? std::string("an empty argument") : Quoted(text)));
    }
    return {text.substr(0, pos), text.substr(pos + 1)};
}

// One database cell index of --data, checked before it becomes an integer.
int CellIndex(const std::string& text, int last, const std::string& cell, const std::string& what) {
    const double d = ParseNumber(text, what);
    if (!(d >= 1 && d <= last) || d != std::floor(d)) {
        throw UsageError(what + ": cell " + cell + " is not an entered cell of the database");
    }
    return static_cast<int>(d);
}

// What was solved, as the JSON echoes it.
struct TEcho {
    std::vector<kv::TDataEdit> DataEdits; // in the order given
    std::vector<std::pair<kv::Variable, kv::Variable>>
        Exchanges; // (made exogenous, made endogenous)
};

void ApplyDataEdit(kv::TExperiment& E, const std::string& arg, TEcho& echo) {
    const std::string what = "--data " + Quoted(arg);
    const auto [cell, valueText] = SplitAt(arg, '=', what, "R,C=VALUE");
    const auto [rowText, colText] = SplitAt(cell, ',', what, "R,C=VALUE");
    const int r = CellIndex(rowText, kv::DataRows, cell, what);
    const int c = CellIndex(colText, kv::DataCols, cell, what);
    if (!kv::EditMask(r, c)) {
        throw UsageError(what + ": cell " + cell + " is not an entered cell of the database");
    }
    const double value = ParseNumber(valueText, what);
    CheckRange(value, valueText, kv::DataCellRange, what);
    E.BaseData(r, c) = value;
    echo.DataEdits.push_back({r, c, value});
}

void ApplySwap(kv::TExperiment& E, const std::string& arg, TEcho& echo) {
    const std::string what = "--swap " + Quoted(arg);
    const auto [endoName, exoName] = SplitAt(arg, ':', what, "ENDO:EXO");
    const kv::Variable vOut = NamedVariable(endoName, what);
    const kv::Variable vIn = NamedVariable(exoName, what);
    if (!E.Closure.Endo(vOut)) {
        throw UsageError(what + ": " + Quoted(endoName) + " is not endogenous");
    }
    if (E.Closure.Endo(vIn)) {
        throw UsageError(what + ": " + Quoted(exoName) + " is not exogenous");
    }
    int j = 0;
    for (int k = 1; k <= kv::NumExo; ++k) {
        if (E.Closure.ExoList(k) == vIn) {
            j = k;
        }
    }
    E.Exchange(E.Closure.EndoPos(vOut), j);
    echo.Exchanges.emplace_back(vOut, vIn);
}

void ApplyShock(kv::TExperiment& E, const std::string& arg,
                std::map<kv::Variable, std::string>& shocked) {
    const std::string what = "--shock " + Quoted(arg);
    const auto [name, valueText] = SplitAt(arg, '=', what, "NAME=VALUE");
    const kv::Variable v = NamedVariable(name, what);
    if (E.Closure.Endo(v)) {
        throw UsageError(what + ": " + Quoted(name) + " is not exogenous");
    }
    const auto [it, first] = shocked.emplace(v, arg);
    if (!first) {
        throw UsageError(what + ": " + Quoted(name) + " is shocked twice (also --shock " +
                         Quoted(it->second) + ")");
    }
    const double value = ParseNumber(valueText, what);
    CheckRange(value, valueText, kv::ShockRange, what);
    E.ShockVec(v) = value;
}

void WriteVariables(const kv::TExperiment& E, std::ostream& out, bool csv) {
    if (csv) {
        WriteCsvRow(out, {"index", "name", "description", "closure"});
    }
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        const char* closure = E.Closure.Endo(v) ? "endogenous" : "exogenous";
        if (csv) {
            WriteCsvRow(out, {std::to_string(v), kv::VarName(v), kv::VarDesc(v), closure});
        } else {
            out << v << '\t' << kv::VarName(v) << '\t' << kv::VarDesc(v) << '\t' << closure << '\n';
        }
    }
}

// One row per variable of the solution: name, description, title, method run,
// value with full precision, and whether it was exogenous.
void WriteLongCsv(const kv::TExperiment& E, std::ostream& out, const std::string& title,
                  int methodRun) {
    WriteCsvRow(out, {"variable", "description", "experiment", "method", "value", "exogenous"});
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        WriteCsvRow(out, {kv::VarName(v), kv::VarDesc(v), title, std::to_string(methodRun),
                          NumberText(E.ShockVec(v)), E.Closure.Endo(v) ? "false" : "true"});
    }
}

const char* StatusName(const kv::SolveResult& res) {
    if (res.singular) {
        return "singular";
    }
    if (res.negativeFlow) {
        return "negative_flow";
    }
    return "ok";
}

nlohmann::ordered_json MakeJson(const kv::TExperiment& E, const std::string& title, int methodAsked,
                                const kv::SolveResult& res, const TEcho& echo,
                                const kv::Variable_Real& shocks, bool updatedData) {
    nlohmann::ordered_json doc;
    doc["title"] = title;
    doc["method"] = kv::MethodRun(methodAsked);
    doc["method_requested"] = methodAsked;
    doc["method_name"] = kv::MethodCaption(methodAsked);
    doc["status"] = StatusName(res);
    nlohmann::ordered_json edits = nlohmann::ordered_json::array();
    for (const kv::TDataEdit& e : echo.DataEdits) {
        edits.push_back({{"row", e.Row},
                         {"column", e.Col},
                         {"row_label", kv::RowLabel(e.Row)},
                         {"column_label", kv::ColLabel(e.Col)},
                         {"value", e.Value}});
    }
    doc["data_edits"] = edits;
    nlohmann::ordered_json exchanges = nlohmann::ordered_json::array();
    for (const auto& [out, in] : echo.Exchanges) {
        exchanges.push_back(
            {{"made_exogenous", kv::VarName(out)}, {"made_endogenous", kv::VarName(in)}});
    }
    doc["exchanges"] = exchanges;
    nlohmann::ordered_json shockDoc = nlohmann::ordered_json::object();
    for (int k = 1; k <= kv::NumExo; ++k) {
        const kv::Variable v = E.Closure.ExoList(k);
        shockDoc[kv::VarName(v)] = shocks(v);
    }
    doc["shocks"] = shockDoc;
    nlohmann::ordered_json results = nlohmann::ordered_json::object();
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        results[kv::VarName(v)] = E.ShockVec(v);
    }
    doc["results"] = results;
    nlohmann::ordered_json exo = nlohmann::ordered_json::array();
    for (int k = 1; k <= kv::NumExo; ++k) {
        exo.push_back(kv::VarName(E.Closure.ExoList(k)));
    }
    doc["exogenous"] = exo;
    if (updatedData) {
        nlohmann::ordered_json rowLabels = nlohmann::ordered_json::array();
        nlohmann::ordered_json colLabels = nlohmann::ordered_json::array();
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (int c = 1; c <= kv::DataCols; ++c) {
            colLabels.push_back(kv::ColLabel(c));
        }
        for (int r = 1; r <= kv::DataRows; ++r) {
            rowLabels.push_back(kv::RowLabel(r));
            nlohmann::ordered_json row = nlohmann::ordered_json::array();
            for (int c = 1; c <= kv::DataCols; ++c) {
                row.push_back(E.NewData(r, c));
            }
            rows.push_back(row);
        }
        doc["updated_data"] = {
            {"row_labels", rowLabels}, {"column_labels", colLabels}, {"values", rows}};
    }
    return doc;
}

// The solutions an experiment file holds, as stored, each solved again from
// its own inputs: "reproduced" is true when every result came out the same
// (bit for bit), and "largest_difference" says by how much they differ.
nlohmann::ordered_json StoredSolutionsJson(const kv::TSolutionStore& store,
                                           const kv::TSolveOptions& options) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int k = 1; k <= store.Count; ++k) {
        const kv::TSolution& sol = store.Items(k);
        nlohmann::ordered_json results = nlohmann::ordered_json::object();
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            results[kv::VarName(v)] = sol.SolValue(v);
        }
        nlohmann::ordered_json item = {
            {"title", sol.Soltitle}, {"method", sol.Method}, {"results", results}};
        kv::TExperiment again = kv::ExperimentOf(sol.Inputs);
        again.SolveOptions = options;
        if (sol.Method >= 1 && again.Solve(sol.Method).success && again.Solutions.Count == 1) {
            double largest = 0;
            for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
                largest = std::max(largest, std::fabs(again.ShockVec(v) - sol.SolValue(v)));
            }
            item["reproduced"] = again.ShockVec == sol.SolValue;
            item["largest_difference"] = largest;
        } else {
            item["reproduced"] = false;
        }
        list.push_back(item);
    }
    return list;
}

#ifdef KVSOLVE_TABLE_FORMATS
// Printout geometry of --format text: a classic 66-line, 80-column page.
constexpr int TextPageLen = 66;
constexpr int TextPageWidth = 80;

// The Results page's table with the stored solutions (and the Updated Data
// page's) written as Save (csv) or Print (text) would write it. Lines end in
// CR LF, as in the saved file.
bool WriteTables(const kv::TExperiment& E, std::ostream& out, std::ostream& err,
                 const std::string& format, bool updatedData) {
    std::vector<kv::TPageTable> pages{kv::ResultsPageTable(E)};
    if (updatedData) {
        pages.push_back(kv::UpdatedDataPageTable(E));
    }
    kv::TStringTextOutput text;
    const QString header = kv::PrintoutHeader(QDateTime::currentDateTime());
    QString msg;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        kv::TSimTab T;
        bool ok = kv::MakePageSimTab(T, pages[i], msg);
        if (ok && format == "csv") {
            ok = kv::WriteSimTabAsCSV(T, text, msg);
        } else if (ok) {
            if (i > 0) {
                text.WriteChar(QChar(12)); // the next printout starts a new page
            }
            ok = kv::WriteSimTabAsText(T, text, TextPageLen, TextPageWidth, header,
                                       pages[i].PrintTitle, msg);
        }
        if (!ok) {
            err << "kvsolve: " << msg.toStdString() << '\n';
            return false;
        }
    }
    const QByteArray bytes = text.Text().toUtf8();
    out.write(bytes.constData(), bytes.size());
    return true;
}

#endif

const std::vector<std::string> Formats{"json", "csv", "text", "long-csv"};
const char* const FormatHelp =
    "Output format: json; csv (the Results page as Save writes it); text (the Results "
    "page as Print writes it); long-csv (one RFC 4180 row per variable: variable, "
    "description, experiment, method, value, exogenous)";

// The edits, exchanges and shocks given, for the messages about a failed solve.
std::string GivenOptions(const std::vector<std::string>& dataEdits,
                         const std::vector<std::string>& swaps,
                         const std::vector<std::string>& shocks) {
    std::string given;
    const auto add = [&given](const char* option, const std::vector<std::string>& values) {
        for (const std::string& v : values) {
            given += (given.empty() ? "" : " ") + std::string(option) + " " + Quoted(v);
        }
    };
    add("--data", dataEdits);
    add("--swap", swaps);
    add("--shock", shocks);
    return given.empty() ? std::string("no options: the default experiment") : given;
}

// Whether two paths name the same file: one file under two names, or, when
// one does not exist yet, the same name once links and dots are resolved.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ea;
    std::error_code eb;
    if (fs::equivalent(a, b, ea)) {
        return true;
    }
    const fs::path ca = fs::weakly_canonical(fs::absolute(a), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b), eb);
    return !ea && !eb && ca == cb;
}

// Whether the check file named by --tem can be written: it is created (or
// kept) now, so that a folder that cannot take it fails before anything is
// solved; why says what went wrong.
bool TemWritable(const std::string& path, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (f == nullptr) {
        const int error = errno;
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(path, ec);
        why = "--tem " + Quoted(path) + ": cannot write the check file " +
              Quoted(ec ? path : full.lexically_normal().string()) + ": " + std::strerror(error);
        return false;
    }
    std::fclose(f);
    return true;
}

// The contributions of every exogenous variable of the closure to every
// result (zero for an unshocked one): the new solution's own decomposition, or,
// when the experiment held six solutions and stored none, a second solve with
// the decomposition, which gives the same results bit for bit.
nlohmann::ordered_json DecompositionJson(const kv::TExperiment& E, int storedBefore, int method,
                                         const kv::Variable_Real& shocks) {
    std::shared_ptr<const kv::TDecomposition> stored;
    if (E.Solutions.Count > storedBefore) {
        stored = E.Solutions.Items(E.Solutions.Count).Decomposition;
    }
    if (!stored) {
        auto decomposition = std::make_shared<kv::TDecomposition>();
        auto work = std::make_unique<kv::Data_Real>();
        kv::Variable_Real vec = shocks;
        kv::SolveModel(method, E.BaseData, *work, vec, E.Closure, decomposition.get(),
                       E.SolveOptions);
        stored = decomposition;
    }
    const kv::TDecomposition& decomposition = *stored;
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        nlohmann::ordered_json parts = nlohmann::ordered_json::object();
        for (int k = 1; k <= kv::NumExo; ++k) {
            const kv::Variable j = E.Closure.ExoList(k);
            parts[kv::VarName(j)] = decomposition(v, j);
        }
        doc[kv::VarName(v)] = parts;
    }
    return doc;
}

// The Euler solution with each number of steps; null for a run that fails.
nlohmann::ordered_json EulerJson(const kv::TExperiment& E, const std::vector<int>& steps,
                                 const kv::Variable_Real& shocks) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    auto work = std::make_unique<kv::Data_Real>();
    for (const int n : steps) {
        kv::Variable_Real vec = shocks;
        if (!kv::EulerSolve(n, E.BaseData, *work, vec, E.Closure, nullptr, E.SolveOptions)
                 .success) {
            doc[std::to_string(n)] = nullptr;
            continue;
        }
        nlohmann::ordered_json results = nlohmann::ordered_json::object();
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            results[kv::VarName(v)] = vec(v);
        }
        doc[std::to_string(n)] = results;
    }
    return doc;
}

// Every equation with its terms: the coefficient of each variable in the
// tableau of the initial database, of the updated one and their mean, the
// variable's result and their products, and the residual (their sum).
nlohmann::ordered_json EquationsJson(const kv::TExperiment& E) {
    const kv::TEquationBasis b = kv::EquationBasis(E.BaseData, E.NewData, E.ShockVec);
    const auto bySet = [](const kv::TBySet& x) {
        return nlohmann::ordered_json{{"initial", x[kv::csInitial]},
                                      {"updated", x[kv::csUpdated]},
                                      {"average", x[kv::csAverage]}};
    };
    nlohmann::ordered_json equations = nlohmann::ordered_json::array();
    for (kv::Equation eq = 1; eq <= kv::NumEqs; ++eq) {
        const kv::TEquationTerms t = kv::EquationTerms(b, eq);
        nlohmann::ordered_json terms = nlohmann::ordered_json::array();
        for (const kv::TEquationTerm& term : t.Terms) {
            terms.push_back({{"variable", kv::VarName(term.Var)},
                             {"coefficient", bySet(term.Coefficient)},
                             {"value", term.Value},
                             {"term", bySet(term.Term)}});
        }
        equations.push_back({{"equation", eq},
                             {"title", kv::EquationDocOf(eq).Title},
                             {"terms", terms},
                             {"residual", bySet(t.Residual)}});
    }
    return equations;
}

// What no equation of a singular (or nearly singular) closure pins down, and
// the single exchanges that cure it.
nlohmann::ordered_json SingularJson(const kv::TClosureCheck& check) {
    nlohmann::ordered_json directions = nlohmann::ordered_json::array();
    for (const kv::Variable_Real& d : check.NullDirections) {
        nlohmann::ordered_json weights = nlohmann::ordered_json::object();
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            if (d(v) != 0) {
                weights[kv::VarName(v)] = d(v);
            }
        }
        directions.push_back(weights);
    }
    nlohmann::ordered_json fixes = nlohmann::ordered_json::array();
    for (const kv::TExchange& x : check.FixingExchanges) {
        fixes.push_back({kv::VarName(x.Endogenous), kv::VarName(x.Exogenous)});
    }
    return {{"null_directions", directions},
            {"fixing_exchanges", fixes},
            {"explanation", check.Explanation}};
}

// The options of a run, as CLI11 reads them from the command line (see
// BindOptions), and what kvsolve reads from them once they are parsed (see
// CheckOptions).
struct TRunOptions {
    // As given.
    std::string MethodText = std::to_string(kv::DefaultMethod);
    std::vector<std::string> Swaps;     // ENDO:EXO, applied in order
    std::vector<std::string> Shocks;    // NAME=VALUE
    std::vector<std::string> DataEdits; // R,C=VALUE
    std::string Title = kv::DefaultTitle(1);
    std::string Format = "json";
    std::string Tem;
    bool UpdatedData = false;
    bool ListVariables = false;
    std::vector<std::string> Experiments;
    std::string Save;
    bool Decompose = false;
    std::vector<std::string> StepTexts;
    bool Explain = false;
    bool Equations = false;
    std::vector<std::string> Marks;

    // Read from the above.
    kv::SolutionMethod Method = kv::DefaultMethod;
    std::vector<int> Steps;
    bool TitleGiven = false;
    kv::TSolveOptions Solve;            // the check file of --tem, none without
    TSensitivityArgs Sensitivity;       // --vary and the options that go with it
    std::string CompareText;            // --compare as given
    std::optional<std::string> Compare; // --compare: the base solution's title
};

// Reading: the experiment of file into E (the default one stays when file is
// empty). An unreadable file is reported, with its document in doc.
int ReadExperiment(const std::string& file, kv::TExperiment& E, std::ostream& err,
                   nlohmann::ordered_json& doc) {
    if (file.empty()) {
        return ExitOk;
    }
    kv::TExperimentFile read;
    std::string why;
    if (!kv::ReadExperimentFile(file, read, why)) {
        err << "kvsolve: --experiment " << Quoted(file) << ": " << why << '\n';
        doc = {{"file", file}, {"status", "unreadable"}, {"error", why}};
        return ExitNoInput;
    }
    E.Assign(read.State);
    return ExitOk;
}

// Editing: the database cells, exchanges and shocks of the options, in that
// order; what was done is echoed in echo.
void EditExperiment(kv::TExperiment& E, const TRunOptions& o, TEcho& echo) {
    for (const auto& edit : o.DataEdits) {
        ApplyDataEdit(E, edit, echo);
    }
    for (const auto& swap : o.Swaps) {
        ApplySwap(E, swap, echo);
    }
    std::map<kv::Variable, std::string> shocked;
    for (const auto& shock : o.Shocks) {
        ApplyShock(E, shock, shocked);
    }
}

// Checking: an edited database (or a file's) is derived again, refused with
// a negative flow or undefined coefficients, and gets its tableau. given
// names the options and the file for the messages.
int CheckDatabase(kv::TExperiment& E, const TRunOptions& o, const std::string& file,
                  const std::string& given, std::ostream& err) {
    if (o.DataEdits.empty() && file.empty()) {
        return ExitOk;
    }
    if (kv::DeriveData(E.BaseData)) {
        std::string cells;
        for (const auto& [r, c] : kv::NegativeFlowCells(E.BaseData)) {
            cells += (cells.empty() ? "" : ", ") + std::string("cell ") + std::to_string(r) + "," +
                     std::to_string(c) + " (" + kv::RowLabel(r) + ", " + kv::ColLabel(c) + ") is " +
                     NumberText(E.BaseData(r, c));
        }
        err << "kvsolve: Warning: Editing caused negative values in Data Base (" << given
            << "): " << cells << "; please rectify\n";
        return ExitBadData;
    }
    const auto undefined = kv::UndefinedCoefficients(E.BaseData);
    if (!undefined.empty()) {
        err << "kvsolve: " << kv::UndefinedCoefficientsText(undefined, "\nkvsolve: ") << '\n';
        return ExitBadData;
    }
    E.NewData = E.BaseData;
    E.RebuildTableau();
    return ExitOk;
}

// What a solve gave, and what the outputs say about it.
struct TSolved {
    std::string Title;             // the title the solution is stored under
    kv::Variable_Real ShocksGiven; // the shocks, before the results replaced them
    kv::SolveResult Result;
    bool Solved = false; // neither singular nor with a negative flow
    // The closure's check: for a solution, and for a singular closure when
    // --explain asks why.
    std::optional<kv::TClosureCheck> Check;
    bool Unreliable = false; // solved on a nearly singular closure
    // The explanation of an unreliable solution, which begins "This closure
    // can be solved, but its results are unreliable"; empty otherwise.
    std::string Warning;
    // --compare: the differences of the solutions the file held before.
    std::optional<nlohmann::ordered_json> Differences;
};

// Solving: the experiment with the options' method, under the options' title
// (a file keeps its own next title unless --title names one).
TSolved SolveExperiment(kv::TExperiment& E, const TRunOptions& o, const std::string& file,
                        const TEcho& echo) {
    if (file.empty() || o.TitleGiven) {
        E.Title = o.Title;
    }
    TSolved s;
    s.Title = E.Title;
    s.ShocksGiven = E.ShockVec;
    s.Result = E.Solve(o.Method);
    s.Solved = !s.Result.singular && !s.Result.negativeFlow;
    // A closure that solves may still be nearly singular; a singular one is
    // explained when asked.
    if (s.Solved || (s.Result.singular && o.Explain)) {
        std::optional<kv::TExchange> last;
        if (!echo.Exchanges.empty()) {
            last = kv::TExchange{echo.Exchanges.back().first, echo.Exchanges.back().second};
        }
        s.Check = kv::CheckClosure(E.Tableau, E.Closure, last);
    }
    s.Unreliable = s.Solved && s.Check && s.Check->Unreliable;
    if (s.Unreliable) {
        s.Warning = s.Check->Explanation;
    }
    return s;
}

// The JSON document of a solve, with what the options add to it; stored:
// the solutions the file held before.
nlohmann::ordered_json SolveJson(const kv::TExperiment& E, const TRunOptions& o,
                                 const std::string& file, const kv::TSolutionStore& stored,
                                 const TEcho& echo, const TSolved& s) {
    nlohmann::ordered_json doc =
        MakeJson(E, s.Title, o.Method, s.Result, echo, s.ShocksGiven, o.UpdatedData);
    if (!file.empty()) {
        doc["file"] = file;
        doc["stored_solutions"] = StoredSolutionsJson(stored, E.SolveOptions);
    }
    if (s.Differences) {
        doc["differences"] = *s.Differences;
    }
    if (s.Unreliable) {
        doc["warning"] = s.Warning;
    }
    if (o.Decompose && s.Solved) {
        doc["decomposition"] = DecompositionJson(E, stored.Count, o.Method, s.ShocksGiven);
    }
    if (!o.Steps.empty()) {
        doc["euler"] = EulerJson(E, o.Steps, s.ShocksGiven);
    }
    if (s.Result.singular && o.Explain) {
        doc["singular"] = SingularJson(*s.Check);
    }
    if (o.Equations && s.Solved) {
        doc["equations"] = EquationsJson(E);
    }
    return doc;
}

// Writing: the solve's output in the options' format (in json the document
// is left in doc for the caller), its warning and failure, and the
// experiment saved with its new solution for --save.
int WriteSolution(const kv::TExperiment& E, const TRunOptions& o, const std::string& file,
                  const kv::TSolutionStore& stored, const TEcho& echo, const TSolved& s,
                  const std::string& given, std::ostream& out, std::ostream& err,
                  nlohmann::ordered_json& doc) {
    if (o.Format == "json") {
        doc = SolveJson(E, o, file, stored, echo, s);
    }
    if (s.Unreliable) {
        err << "kvsolve: Warning: " << s.Warning << '\n';
    }
    if (o.Format == "long-csv" && s.Solved) {
        WriteLongCsv(E, out, s.Title, kv::MethodRun(o.Method));
    }
#ifdef KVSOLVE_TABLE_FORMATS
    // Like the Solve page, a failed solution stores nothing and has no table.
    if ((o.Format == "csv" || o.Format == "text") && s.Solved &&
        !WriteTables(E, out, err, o.Format, o.UpdatedData)) {
        return ExitError;
    }
#endif
    if (s.Result.singular) {
        err << "kvsolve: Singular matrix: the closure does not determine the endogenous "
               "variables ("
            << given << ")\n";
        return ExitSingular;
    }
    if (s.Result.negativeFlow) {
        err << "kvsolve: Negative flow arose during computation (method " << kv::MethodRun(o.Method)
            << ", " << given << ")\n";
        return ExitNegativeFlow;
    }
    if (!o.Save.empty()) {
        const std::string text =
            kv::ExperimentToJson({E.State(), kv::piResults, {}}, "kvsolve " WINVELMAR_VERSION);
        if (std::string why; !kv::WriteFileAtomically(o.Save, text, why)) {
            err << "kvsolve: --save " << Quoted(o.Save) << ": " << why << '\n';
            return ExitCannotSave;
        }
    }
    return ExitOk;
}

// One experiment (the default one, or file's) read, edited, checked, solved
// and written with the options; in json format the document is left in doc
// for the caller, who writes one or a list. Returns the exit status.
int RunExperiment(const TRunOptions& o, const std::string& file, std::ostream& out,
                  std::ostream& err, nlohmann::ordered_json& doc) {
    kv::TExperiment E;
    E.SolveOptions = o.Solve;
    if (const int status = ReadExperiment(file, E, err, doc); status != ExitOk) {
        return status;
    }
    const kv::TSolutionStore stored = E.Solutions;
    const std::string fileNote = file.empty() ? std::string() : " in " + Quoted(file);
    std::optional<nlohmann::ordered_json> differences;
    if (o.Compare) {
        std::string why;
        differences = DifferencesJson(stored, *o.Compare, why);
        if (!differences) {
            err << "kvsolve: --compare " << Quoted(*o.Compare) << fileNote << ": "
                << kv::PrintableText(why) << '\n';
            doc = {{"file", file}, {"status", "no_base"}, {"error", why}};
            return ExitUsage;
        }
    }
    if (!o.Save.empty() && E.Solutions.Count >= kv::MaxSolutions) {
        err << "kvsolve: --save " << Quoted(o.Save) << ": the experiment" << fileNote << " holds "
            << kv::MaxSolutions << " solutions already, so the new one cannot be stored\n";
        return ExitUsage;
    }
    TEcho echo;
    try {
        EditExperiment(E, o, echo);
    } catch (const UsageError& e) {
        err << "kvsolve: " << e.what() << '\n';
        return ExitUsage;
    }
    std::optional<kv::TSensitivitySettings> varying;
    if (std::string why; Varies(o.Sensitivity) && !SensitivitySettingsOf(o.Sensitivity, E, o.Method,
                                                                         varying.emplace(), why)) {
        err << "kvsolve: " << why << '\n';
        return ExitUsage;
    }
    if (o.ListVariables) {
        WriteVariables(E, out, o.Format == "csv" || o.Format == "long-csv");
        return ExitOk;
    }
    const std::string given =
        GivenOptions(o.DataEdits, o.Swaps, o.Shocks) + (file.empty() ? "" : ", " + Quoted(file));
    try {
        if (const int status = CheckDatabase(E, o, file, given, err); status != ExitOk) {
            return status;
        }
        TSolved solved = SolveExperiment(E, o, file, echo);
        solved.Differences = std::move(differences);
        const int status = WriteSolution(E, o, file, stored, echo, solved, given, out, err, doc);
        if (varying && solved.Solved && o.Format == "json") {
            doc["sensitivity"] =
                SensitivityJson(E.BaseData, E.Closure, solved.ShocksGiven, *varying, err);
        }
        return status;
    } catch (const kv::Exception& e) {
        err << "kvsolve: (" << e.className() << ")" << e.message() << " (" << given << ")\n";
        return ExitError;
    }
}

// A JSON document as kvsolve prints it. Its texts are UTF-8; should one not
// be, it is written with a replacement character rather than not at all.
std::string Dump(const nlohmann::ordered_json& doc) {
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// --mark takes --format json or csv (and --tem) only: each file is marked
// with its own experiment and method.
int MarkExercises(const CLI::App& app, const TRunOptions& o, std::ostream& out, std::ostream& err) {
    for (const char* other :
         {"--method", "--swap", "--shock", "--data", "--title", "--updated-data", "--experiment",
          "--save", "--decompose", "--steps", "--explain", "--equations", "--variables"}) {
        if (app.count(other) > 0) {
            err << "kvsolve: --mark: " << other
                << " does not go with --mark (each file is marked with its own experiment and "
                   "method)\n";
            return ExitUsage;
        }
    }
    if (o.Format != "json" && o.Format != "csv") {
        err << "kvsolve: --mark: --format " << o.Format << ": marks are written as json or csv\n";
        return ExitUsage;
    }
    return MarkFiles(o.Marks, o.Format, out, err, o.Solve);
}

// Every option of kvsolve, bound to its field of o.
void BindOptions(CLI::App& app, TRunOptions& o) {
    app.set_version_flag("--version",
                         std::string("kvsolve " WINVELMAR_VERSION "\n" WINVELMAR_LICENCE),
                         "Print the version and the licence, then stop");
    // Whole numbers are read by kvsolve itself, strictly (no blanks, no other
    // bases).
    app.add_option("--method", o.MethodText,
                   "Solution method: 1 Johansen, 2 Euler 4-step, 3 Euler 16-step, "
                   "4 Euler 2-4-8 extrapolation, 5 Euler 8-16-32 extrapolation "
                   "(any other number: " +
                       std::to_string(kv::UnknownMethodRuns) + ")")
        ->type_name("INT");
    app.add_option("--swap", o.Swaps,
                   "ENDO:EXO - exchange an endogenous with an exogenous variable (repeatable, "
                   "applied in order)");
    app.add_option("--shock", o.Shocks,
                   "NAME=VALUE - shock of an exogenous variable, " + RangeText(kv::ShockRange) +
                       " (repeatable, once per variable)");
    app.add_option("--data", o.DataEdits,
                   "R,C=VALUE - set an entered cell of the initial database, " +
                       RangeText(kv::DataCellRange) + " (repeatable, once per cell)");
    app.add_option("--title", o.Title,
                   "Experiment title (default \"" + kv::DefaultTitle(1) + "\")");
    app.add_option("--format", o.Format, FormatHelp)->check(CLI::IsMember(Formats));
    app.add_option("--tem", o.Tem,
                   "Write the consistency-check file of every solution step to FILE "
                   "(by default no file is written)");
    app.add_flag("--updated-data", o.UpdatedData,
                 "Include the updated database (json: with its row and column labels; csv, "
                 "text: the Updated Data page after the Results page)");
    app.add_option("--experiment", o.Experiments,
                   "FILE - solve the experiment of a WinVELMAR file (.kvx): its database, "
                   "closure and shocks, which the other options then change (repeatable: each "
                   "file in turn, the JSON documents in a list)");
    app.add_option("--save", o.Save,
                   "FILE - write the experiment with its new solution added to an experiment "
                   "file (.kvx) that WinVELMAR opens");
    app.add_flag("--decompose", o.Decompose,
                 "json: add the contribution of every exogenous variable to every result "
                 "(\"decomposition\"; they add up to the result)");
    app.add_option("--steps", o.StepTexts,
                   "N - json: add the results of Euler with N steps, 1 to " +
                       std::to_string(MaxEulerSteps) + " (\"euler\"; repeatable)")
        ->type_name("INT");
    app.add_flag("--explain", o.Explain,
                 "json: for a singular closure, add what it leaves undetermined and the single "
                 "exchanges that make it solvable (\"singular\")");
    app.add_flag("--equations", o.Equations,
                 "json: add every equation's terms, each variable's coefficient in the initial "
                 "and the updated database and their average, times its result, and the "
                 "residual (\"equations\")");
    app.add_option("--compare", o.CompareText,
                   "TITLE - json, with --experiment: add every other stored solution's "
                   "differences from the stored solution titled TITLE, in percentage points and "
                   "in per cent of its levels (\"differences\")");
    app.add_option("--mark", o.Marks,
                   "FILE... - mark the answers of handed-in exercise files, each against its "
                   "own experiment solved again with the exercise's method: one entry per file "
                   "and question, then how many answered each question right (--format json "
                   "or csv)");
    app.add_flag("--variables", o.ListVariables,
                 "List index, name, description and closure of every variable (--format csv: "
                 "as CSV), then stop");
    AddSensitivityOptions(app, o.Sensitivity);
}

// Parses args into the options bound to app; the exit status when the run
// ends here (help, version, an argument refused), nothing when it goes on.
std::optional<int> ParseArguments(CLI::App& app, const std::vector<std::string>& args,
                                  std::ostream& out, std::ostream& err) {
    try {
        CheckArgumentText(args);
    } catch (const UsageError& e) {
        err << "kvsolve: " << e.what() << '\n';
        return ExitUsage;
    }
    // CLI11 takes the arguments last first: it works through them by taking
    // each off the back of the vector (its parse(argc, argv) turns them round
    // the same way).
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return ExitOk;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        return ExitOk;
    } catch (const CLI::ExtrasError&) {
        std::string extras;
        for (const std::string& extra : app.remaining()) {
            extras += (extras.empty() ? "" : " ") + Quoted(extra);
        }
        err << "kvsolve: unexpected argument " << extras
            << " (every value follows its option; see --help)\n";
        return ExitUsage;
    } catch (const CLI::ParseError& e) {
        err << "kvsolve: " << e.what() << '\n';
        return ExitUsage;
    }
    return std::nullopt;
}

// Reads the whole numbers and the check file of the parsed options and
// refuses options that do not go together, in the order the messages come.
void CheckOptions(const CLI::App& app, TRunOptions& o) {
    o.Method = WholeNumber(o.MethodText, "--method");
    for (const std::string& text : o.StepTexts) {
        o.Steps.push_back(WholeNumber(text, "--steps"));
    }
    o.TitleGiven = app.count("--title") > 0;
    if (app.count("--compare") > 0) {
        o.Compare = o.CompareText;
    }
    o.Solve = kv::TSolveOptions{o.Tem};
    // A file name given empty would silently mean no file at all.
    for (const auto& [option, given] :
         {std::pair{"--save", app.count("--save") > 0 && o.Save.empty()},
          std::pair{"--tem", app.count("--tem") > 0 && o.Tem.empty()},
          std::pair{"--experiment", std::find(o.Experiments.begin(), o.Experiments.end(), "") !=
                                        o.Experiments.end()}}) {
        if (given) {
            throw UsageError(std::string(option) + ": the file name is empty");
        }
    }
    if (o.Title.size() > kv::MaxSolutionTitleBytes) {
        throw UsageError("--title: longer than " + std::to_string(kv::MaxSolutionTitleBytes) +
                         " bytes (" + std::to_string(o.Title.size()) +
                         "), which an experiment file does not take");
    }
    // The check file is rewritten at every solution step: it must not be a
    // file that the run reads or saves.
    for (const std::string& file : o.Experiments) {
        if (!o.Tem.empty() && SameFile(o.Tem, file)) {
            throw UsageError("--tem " + Quoted(o.Tem) + ": the same file as --experiment " +
                             Quoted(file) + ", which the check file would overwrite");
        }
    }
    if (!o.Tem.empty() && !o.Save.empty() && SameFile(o.Tem, o.Save)) {
        throw UsageError("--tem " + Quoted(o.Tem) + ": the same file as --save " + Quoted(o.Save) +
                         ", which the check file would overwrite");
    }
#ifndef KVSOLVE_TABLE_FORMATS
    if ((o.Format == "csv" || o.Format == "text") && !o.ListVariables && o.Marks.empty()) {
        throw UsageError("--format " + o.Format +
                         ": the pages' tables need the output library, which this build of "
                         "kvsolve has not");
    }
#endif
    if (o.UpdatedData && o.Format == "long-csv") {
        throw UsageError("--updated-data: not available with --format long-csv (use --format "
                         "json or csv)");
    }
    for (const auto& [flag, given] :
         {std::pair{"--decompose", o.Decompose}, std::pair{"--steps", !o.Steps.empty()},
          std::pair{"--explain", o.Explain}, std::pair{"--equations", o.Equations},
          std::pair{"--compare", o.Compare.has_value()}}) {
        if (given && o.Format != "json") {
            throw UsageError(std::string(flag) + ": only with --format json");
        }
    }
    for (const int n : o.Steps) {
        if (n < 1 || n > MaxEulerSteps) {
            throw UsageError("--steps " + std::to_string(n) +
                             ": the number of steps is from 1 to " + std::to_string(MaxEulerSteps));
        }
    }
    if (o.Compare && o.Experiments.empty()) {
        throw UsageError("--compare: compares the stored solutions of an experiment file; give "
                         "it with --experiment FILE");
    }
    if (o.Experiments.size() > 1 && o.Format != "json") {
        throw UsageError("--experiment: several experiment files need --format json (one JSON "
                         "document each, in a JSON array)");
    }
    if (!o.Save.empty() && o.Experiments.size() > 1) {
        throw UsageError("--save " + Quoted(o.Save) + ": one experiment is saved at a time, not " +
                         std::to_string(o.Experiments.size()));
    }
}

// The default experiment, or each file of --experiment in turn (their JSON
// documents in a list); the status is that of the first that did not solve.
int RunExperiments(const TRunOptions& o, std::ostream& out, std::ostream& err) {
    if (o.Experiments.empty()) {
        nlohmann::ordered_json doc;
        const int status = RunExperiment(o, {}, out, err, doc);
        if (!doc.is_null()) {
            out << Dump(doc) << '\n';
        }
        return status;
    }
    nlohmann::ordered_json docs = nlohmann::ordered_json::array();
    int status = ExitOk;
    for (const std::string& file : o.Experiments) {
        nlohmann::ordered_json doc;
        const int one = RunExperiment(o, file, out, err, doc);
        if (status == ExitOk) {
            status = one;
        }
        if (one == ExitUsage && doc.is_null()) {
            return ExitUsage; // the options are wrong for every file alike
        }
        if (!doc.is_null()) {
            docs.push_back(doc);
        }
    }
    if (o.Format == "json" && !docs.empty()) {
        out << Dump(o.Experiments.size() == 1 ? docs[0] : docs) << '\n';
    }
    return status;
}

int RunParsed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"kvsolve: solves one experiment on the KV model and prints the results.",
                 "kvsolve"};
    TRunOptions o;
    BindOptions(app, o);
    if (const std::optional<int> status = ParseArguments(app, args, out, err)) {
        return *status;
    }
    try {
        CheckOptions(app, o);
    } catch (const UsageError& e) {
        err << "kvsolve: " << e.what() << '\n';
        return ExitUsage;
    }
    if (!kv::IsMethod(o.Method)) {
        err << "kvsolve: --method " << o.Method << ": there is no method " << o.Method
            << "; method " << kv::MethodRun(o.Method) << " (" << kv::MethodCaption(o.Method)
            << ") runs\n";
    }
    // The check file only where it was asked for: a command-line tool works in
    // a folder it cannot write.
    if (std::string why; !o.Tem.empty() && !TemWritable(o.Tem, why)) {
        err << "kvsolve: " << why << '\n';
        return ExitError;
    }
    if (const std::string why =
            SensitivityUsageError(app, o.Sensitivity, o.Format, !o.Marks.empty());
        !why.empty()) {
        err << "kvsolve: " << why << '\n';
        return ExitUsage;
    }
    if (!o.Marks.empty()) {
        return MarkExercises(app, o, out, err);
    }
    return RunExperiments(o, out, err);
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Nothing escapes: whatever was not foreseen is reported as an error.
    int status = ExitError;
    try {
        status = RunParsed(args, out, err);
    } catch (const std::bad_alloc&) {
        err << "kvsolve: out of memory\n";
    } catch (const std::exception& e) {
        err << "kvsolve: unexpected error: " << kv::PrintableText(e.what()) << '\n';
    } catch (...) {
        err << "kvsolve: unexpected error\n";
    }
    // Whatever was written must have arrived: output that could not be
    // written (a full disk, a closed stream) is an error of its own.
    errno = 0;
    out.flush();
    if (!out) {
        const int error = errno;
        err << "kvsolve: cannot write the output to standard output: "
            << (error != 0 ? std::strerror(error) : "write error") << '\n';
        return ExitIoError;
    }
    return status;
}

} // namespace kvsolve

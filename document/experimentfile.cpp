/*
 * Writes an experiment's whole state (entered database cells, closure, shocks, updated database,
 * next title, method, stored solutions and the optional exercise and sensitivity parts) as one
 * indented JSON document, and reads such a document back strictly. Reading parses with a callback
 * that refuses a field given twice, then ReadDocument checks format and version first and every
 * other field after, throwing TFileProblem with a place such as "solutions[2].results". ReadJson
 * turns the problem into a reason, and Printable escapes the file's own bytes quoted in it. The
 * result is built in a separate TExperimentFile and moved into the caller's only when every check
 * passes, so a refused file leaves the caller's state as it was. WriteFileAtomically saves through
 * a synced temporary file renamed over the target.
 */
#include "experimentfile.h"

#include "decompose.h"
#include "errors.h"
#include "exercisejson.h"
#include "sensitivityjson.h"
#include "text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kv {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A solve gives an exogenous variable its shock back up to rounding.
constexpr double ShockSlack = 1e-9;
// The highest "solutions_made" count the reader accepts.
constexpr int MaxSolutionsMade = 1000000000;

std::string Name(Variable v) {
    return VarName(v);
}

// Counts characters by skipping UTF-8 continuation bytes, as the title limits are in characters.
std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char ch : utf8) {
        count += (ch & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Writing ----------------------------------------------------------------------

ordered_json CellsJson(const std::vector<TDataEdit>& cells) {
    // Each entered cell as {"row", "column", "value"}, the form ReadCells reads back.
    ordered_json list = ordered_json::array();
    for (const TDataEdit& cell : cells) {
        list.push_back({{"row", cell.Row}, {"column", cell.Col}, {"value", cell.Value}});
    }
    return list;
}

// Collects, row by row, the cells EditMask marks as entered, with their values in D; rows and
// columns count from 1. Only these are written, since the reader rebuilds every other cell with
// DefaultData and DeriveData.
std::vector<TDataEdit> EnteredCells(const Data_Real& D) {
    std::vector<TDataEdit> cells;
    for (int r = 1; r <= DataRows; ++r) {
        for (int c = 1; c <= DataCols; ++c) {
            if (EditMask(r, c)) {
                cells.push_back({r, c, D(r, c)});
            }
        }
    }
    return cells;
}

// Names in the list's order, which ReadExoList reads back as the closure.
ordered_json NamesJson(const Vec1<Variable, NumExo>& list) {
    ordered_json names = ordered_json::array();
    for (Variable v : list) {
        names.push_back(Name(v));
    }
    return names;
}

// The values of the variables that are (or are not) exogenous in list.
ordered_json ValuesJson(const Variable_Real& values, const Vec1<Variable, NumExo>& exoList,
                        bool exogenous) {
    // With exogenous the object follows exoList's order; otherwise it follows variable order and
    // skips every variable found in exoList.
    ordered_json object = ordered_json::object();
    if (exogenous) {
        for (Variable v : exoList) {
            object[Name(v)] = values(v);
        }
        return object;
    }
    for (Variable v = 1; v <= NumVars; ++v) {
        if (std::find(exoList.begin(), exoList.end(), v) == exoList.end()) {
            object[Name(v)] = values(v);
        }
    }
    return object;
}

// A solution's exogenous list: the one it was solved with, or, when that is
// not known, its exogenous variables in the order of the variables.
Vec1<Variable, NumExo> SolutionExoList(const TSolution& sol) {
    // A 0 anywhere in the stored list marks it as not known; only a list without 0 is taken as it
    // stands.
    if (std::find(sol.Inputs.ExoList.begin(), sol.Inputs.ExoList.end(), 0) ==
        sol.Inputs.ExoList.end()) {
        return sol.Inputs.ExoList;
    }
    Vec1<Variable, NumExo> list{};
    int k = 0;
    // Walks the variables in order, taking those SolEndo marks as exogenous, and stops after
    // NumExo of them; if fewer are found, the remaining entries stay 0.
    for (Variable v = 1; v <= NumVars && k < NumExo; ++v) {
        if (!sol.SolEndo(v)) {
            list(++k) = v;
        }
    }
    return list;
}

// A solution's title as the reader takes it back: UTF-8 (a byte that is not
// becomes U+FFFD), a space for each control character, cut at a character's
// end to MaxSolutionTitleBytes. Titles typed in the window or given to
// kvsolve are such titles already.
std::string ReadableSolutionTitle(std::string_view title) {
    std::string text;
    std::size_t bad = 0;
    // ValidUtf8 sets bad to the lead byte of the first invalid sequence; the valid bytes before it
    // are kept, that one byte is replaced, and the scan resumes just after it. For the bytes E9
    // 41, E9 opens a three-byte sequence that 41 does not continue, so E9 is replaced and 41 is
    // kept.
    while (!ValidUtf8(title, bad)) {
        text.append(title.substr(0, bad));
        text.append("\xEF\xBF\xBD");
        title.remove_prefix(bad + 1);
    }
    text.append(title);
    // Control bytes become spaces only after the UTF-8 repair; the replacement bytes are all 0x80
    // or above and stay untouched.
    for (char& ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7f) {
            ch = ' ';
        }
    }
    // The cut steps back to a character's start: if the limit were 10 and a three-byte character
    // took bytes 9 to 11 (counting from 0), text[10] is a continuation byte, end moves back to 9,
    // the lead byte, and resize(9) drops the whole character.
    if (text.size() > MaxSolutionTitleBytes) {
        std::size_t end = MaxSolutionTitleBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        text.resize(end);
    }
    return text;
}

// Every variable's result is written by name, shocks only for the exogenous list, and, when
// present, a decomposition row for every variable with a column for each exogenous variable in the
// list's order.
ordered_json SolutionJson(const TSolution& sol) {
    const Vec1<Variable, NumExo> exo = SolutionExoList(sol);
    ordered_json results = ordered_json::object();
    for (Variable v = 1; v <= NumVars; ++v) {
        results[Name(v)] = sol.SolValue(v);
    }
    // The title goes through ReadableSolutionTitle, so TitleText and the byte limit in
    // ReadSolution accept it when the file is read back.
    ordered_json object = {
        {"title", ReadableSolutionTitle(sol.Soltitle)},       {"method", sol.Method},
        {"database", CellsJson(sol.Inputs.DataEdits)},        {"exogenous", NamesJson(exo)},
        {"shocks", ValuesJson(sol.Inputs.Shocks, exo, true)}, {"results", results}};
    if (sol.Decomposition) {
        // Each variable's result split among the exogenous variables.
        ordered_json parts = ordered_json::object();
        for (Variable v = 1; v <= NumVars; ++v) {
            ordered_json row = ordered_json::object();
            for (Variable j : exo) {
                row[Name(j)] = (*sol.Decomposition)(v, j);
            }
            parts[Name(v)] = row;
        }
        object["decomposition"] = parts;
    }
    return object;
}

// Reading ----------------------------------------------------------------------

// A refused file: where in it, and why.
struct TFileProblem {
    std::string Place;
    TText Reason;
};

// Throws so that the first refused field ends ReadDocument; ReadJson catches the problem and turns
// it into a reason.
[[noreturn]] void Refuse(const std::string& place, TText reason) {
    throw TFileProblem{place, std::move(reason)};
}

// A reason without parts that vary, marked KV_TEXT_NOOP.
[[noreturn]] void Refuse(const std::string& place, const char* reason) {
    Refuse(place, TText(reason));
}

// "-150 is outside -99 to 500".
TText Outside(std::string value, std::string lo, std::string hi) {
    TText text(KV_TEXT_NOOP("kv", "%1 is outside %2 to %3"));
    text.Arg(std::move(value)).Arg(std::move(lo)).Arg(std::move(hi));
    return text;
}

// At the top level, where place is empty, the field's name stands alone: "shocks" rather than
// ".shocks".
std::string Member(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
}

// List places count from 1: the first item of "solutions" is "solutions[1]".
std::string Item(const std::string& place, std::size_t i) {
    return place + "[" + std::to_string(i + 1) + "]";
}

// Seventeen significant digits tell any two doubles apart, so a value just past a bound is not
// shown rounded onto the bound.
std::string Shown(double value) {
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
}

// Words for a JSON type in a refusal; any type not named here, the number types among them, is
// called a number.
TText TypeName(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return TText(KV_TEXT_NOOP("kv", "null"));
    case json::value_t::boolean:
        return TText(KV_TEXT_NOOP("kv", "true or false"));
    case json::value_t::string:
        return TText(KV_TEXT_NOOP("kv", "text"));
    case json::value_t::array:
        return TText(KV_TEXT_NOOP("kv", "a list"));
    case json::value_t::object:
        return TText(KV_TEXT_NOOP("kv", "an object"));
    default:
        return TText(KV_TEXT_NOOP("kv", "a number"));
    }
}

// number_float stands for any number, so an integer passes where a number is expected; every other
// type must match exactly.
const json& Expect(const json& value, json::value_t type, const std::string& place,
                   const char* what) {
    const bool ok = type == json::value_t::number_float ? value.is_number() : value.type() == type;
    if (!ok) {
        Refuse(
            place,
            TText(KV_TEXT_NOOP("kv", "must be %1, not %2")).Arg(TText(what)).Arg(TypeName(value)));
    }
    return value;
}

const json& Object(const json& value, const std::string& place) {
    return Expect(value, json::value_t::object, place, KV_TEXT_NOOP("kv", "an object"));
}

const json& Array(const json& value, const std::string& place) {
    return Expect(value, json::value_t::array, place, KV_TEXT_NOOP("kv", "a list"));
}

std::string Text(const json& value, const std::string& place) {
    return Expect(value, json::value_t::string, place, KV_TEXT_NOOP("kv", "text"))
        .get<std::string>();
}

// Any number type is taken as a double, and a non-finite result is refused.
double Number(const json& value, const std::string& place) {
    Expect(value, json::value_t::number_float, place, KV_TEXT_NOOP("kv", "a number"));
    const double x = value.get<double>();
    if (!std::isfinite(x)) {
        Refuse(place, KV_TEXT_NOOP("kv", "the number is too large"));
    }
    return x;
}

// slack widens the range on both sides; shocks pass ShockSlack, so a shock a rounding error past
// ShockRange's bound still reads.
double NumberIn(const json& value, const std::string& place, const TInputRange& range,
                double slack = 0) {
    const double x = Number(value, place);
    if (x < range.Min - slack || x > range.Max + slack) {
        Refuse(place, Outside(Shown(x), Shown(range.Min), Shown(range.Max)));
    }
    return x;
}

// Fractions and non-numbers are refused by name: 2.5 gives "must be a whole number, not a
// fraction", "7" gives "not text".
long long Integer(const json& value, const std::string& place, long long lo, long long hi) {
    if (!value.is_number_integer()) {
        Refuse(place, TText(KV_TEXT_NOOP("kv", "must be a whole number, not %1"))
                          .Arg(value.is_number() ? TText(KV_TEXT_NOOP("kv", "a fraction"))
                                                 : TypeName(value)));
    }
    // Unsigned values above the signed range read as their true size.
    const bool huge = value.is_number_unsigned() &&
                      value.get<unsigned long long>() > static_cast<unsigned long long>(hi);
    // An unsigned value above hi is not converted to long long, which could not hold it; x becomes
    // hi + 1 only so that the test below fails, and the reason shows the value as written, e.g.
    // 18446744073709551615.
    const long long x = huge ? hi + 1 : value.get<long long>();
    if (huge || x < lo || x > hi) {
        Refuse(place, Outside(huge ? value.dump() : std::to_string(x), std::to_string(lo),
                              std::to_string(hi)));
    }
    return x;
}

// The fields an object may have; any other is refused, so that a misspelt
// field is never silently ignored.
void KnownFields(const json& object, const std::string& place,
                 std::initializer_list<const char*> fields) {
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(fields.begin(), fields.end(),
                         [&key](const char* field) { return key == field; })) {
            Refuse(Member(place, key), KV_TEXT_NOOP("kv", "unknown field"));
        }
    }
}

// FindVariable returns 0 for an unknown name; refusing it here means every Variable returned is a
// known one.
Variable VariableNamed(const std::string& name, const std::string& place) {
    const Variable v = FindVariable(name);
    if (v == 0) {
        Refuse(place, TText(KV_TEXT_NOOP("kv", "unknown variable \"%1\"")).Arg(name));
    }
    return v;
}

// A title as the reader takes it: text without control characters (and for
// a solution's, at most MaxSolutionTitleBytes long).
std::string TitleText(const json& value, const std::string& place) {
    // Length is left to the callers: ReadSolution limits a solution's title in bytes, ReadDocument
    // the next title in characters.
    std::string title = Text(value, place);
    if (HasControlCharacter(title)) {
        Refuse(place, TText(KV_TEXT_NOOP("kv", "'%1' holds a control character")).Arg(title));
    }
    return title;
}

// Entered cells into D, which holds the defaults for the cells not given.
std::vector<TDataEdit> ReadCells(const json& value, const std::string& place) {
    // The cells are returned, not applied; DatabaseFrom lays them over the defaults. seen holds
    // each (row, column) given so far.
    std::vector<TDataEdit> cells;
    std::set<std::pair<int, int>> seen;
    const json& list = Array(value, place);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Item(place, i);
        const json& cell = Object(list[i], at);
        KnownFields(cell, at, {"row", "column", "value"});
        // Unknown fields are refused before missing ones, so a misspelt "colum" is reported as
        // unknown rather than "column" as missing.
        for (const char* field : {"row", "column", "value"}) {
            if (!cell.contains(field)) {
                Refuse(Member(at, field), KV_TEXT_NOOP("kv", "missing"));
            }
        }
        // Row and column are range-checked before EditMask is asked about them.
        const int r = static_cast<int>(Integer(cell["row"], Member(at, "row"), 1, DataRows));
        const int c = static_cast<int>(Integer(cell["column"], Member(at, "column"), 1, DataCols));
        if (!EditMask(r, c)) {
            Refuse(at, TText(KV_TEXT_NOOP(
                                 "kv", "row %1, column %2 is not an entered cell of the database"))
                           .Arg(r)
                           .Arg(c));
        }
        if (!seen.insert({r, c}).second) {
            Refuse(at, TText(KV_TEXT_NOOP("kv", "row %1, column %2 is given twice")).Arg(r).Arg(c));
        }
        cells.push_back({r, c, NumberIn(cell["value"], Member(at, "value"), DataCellRange)});
    }
    return cells;
}

// Starts from the defaults, lays the given cells over them, then derives the dependent cells;
// deriving last lets the derived values follow the edits.
Data_Real DatabaseFrom(const std::vector<TDataEdit>& cells) {
    Data_Real D;
    DefaultData(D);
    for (const TDataEdit& cell : cells) {
        D(cell.Row, cell.Col) = cell.Value;
    }
    DeriveData(D);
    return D;
}

// The closure must list exactly NumExo distinct known variables.
Vec1<Variable, NumExo> ReadExoList(const json& value, const std::string& place) {
    const json& list = Array(value, place);
    if (list.size() != static_cast<std::size_t>(NumExo)) {
        Refuse(place, TText(KV_TEXT_NOOP("kv", "a closure has %1 exogenous variables, not %2"))
                          .Arg(NumExo)
                          .Arg(std::to_string(list.size())));
    }
    Vec1<Variable, NumExo> exo{};
    for (int k = 1; k <= NumExo; ++k) {
        const std::string at = Item(place, static_cast<std::size_t>(k - 1));
        const Variable v = VariableNamed(Text(list[static_cast<std::size_t>(k - 1)], at), at);
        // exo starts all 0 and 0 is never a known variable, so searching the whole list finds only
        // entries already read.
        if (std::find(exo.begin(), exo.end(), v) != exo.end()) {
            Refuse(at, TText(KV_TEXT_NOOP("kv", "\"%1\" is listed twice")).Arg(Name(v)));
        }
        exo(k) = v;
    }
    return exo;
}

// Values by variable name into values; exogenous: the names must be (or must
// not be) exogenous in the closure.
void ReadValues(const json& value, const std::string& place, const TClosure& closure,
                bool exogenous, Variable_Real& values) {
    // Each name must be known and on the required side of the closure, so the closure has to be
    // read first.
    for (const auto& [name, x] : Object(value, place).items()) {
        const std::string at = Member(place, name);
        const Variable v = VariableNamed(name, at);
        if (closure.Endo(v) == exogenous) {
            Refuse(at, TText(exogenous ? KV_TEXT_NOOP("kv", "\"%1\" is endogenous in this closure")
                                       : KV_TEXT_NOOP("kv", "\"%1\" is exogenous in this closure"))
                           .Arg(name));
        }
        // A shock must lie in ShockRange give or take ShockSlack; an endogenous value may be any
        // finite number. Both land in the same values vector, one slot per variable.
        values(v) = exogenous ? NumberIn(x, at, ShockRange, ShockSlack) : Number(x, at);
    }
}

// Every variable with the contribution of every exogenous variable.
std::shared_ptr<const TDecomposition> ReadDecomposition(const json& value, const std::string& place,
                                                        const TClosure& closure) {
    auto parts = std::make_shared<TDecomposition>();
    const json& object = Object(value, place);
    // Every key is checked to be a known variable before any row is looked at, so an unknown name
    // is reported before a missing row.
    for (const auto& [name, row] : object.items()) {
        VariableNamed(name, Member(place, name));
    }
    // Every variable needs a row; within a row only variables exogenous in this closure may
    // appear, and any of them may be left out.
    for (Variable v = 1; v <= NumVars; ++v) {
        const std::string at = Member(place, Name(v));
        if (!object.contains(Name(v))) {
            Refuse(at, KV_TEXT_NOOP("kv", "missing"));
        }
        const json& row = Object(object[Name(v)], at);
        for (const auto& [name, x] : row.items()) {
            const std::string cellAt = Member(at, name);
            const Variable j = VariableNamed(name, cellAt);
            if (closure.Endo(j)) {
                Refuse(
                    cellAt,
                    TText(KV_TEXT_NOOP("kv", "\"%1\" is endogenous in this solution")).Arg(name));
            }
            (*parts)(v, j) = Number(x, cellAt);
        }
    }
    return parts;
}

TSolution ReadSolution(const json& value, const std::string& place) {
    const json& object = Object(value, place);
    KnownFields(object, place,
                {"title", "method", "database", "exogenous", "shocks", "results", "decomposition"});
    // database, shocks and decomposition may be absent; these four must be present.
    for (const char* field : {"title", "method", "exogenous", "results"}) {
        if (!object.contains(field)) {
            Refuse(Member(place, field), KV_TEXT_NOOP("kv", "missing"));
        }
    }
    TSolution sol;
    sol.Soltitle = TitleText(object["title"], Member(place, "title"));
    // A solution's title is limited in bytes, the same MaxSolutionTitleBytes ReadableSolutionTitle
    // cuts to when writing.
    if (sol.Soltitle.size() > MaxSolutionTitleBytes) {
        Refuse(Member(place, "title"), TText(KV_TEXT_NOOP("kv", "longer than %1 bytes"))
                                           .Arg(std::to_string(MaxSolutionTitleBytes)));
    }
    sol.Method =
        static_cast<int>(Integer(object["method"], Member(place, "method"), 1, NumMethods));
    if (object.contains("database")) {
        sol.Inputs.DataEdits = ReadCells(object["database"], Member(place, "database"));
    }
    sol.Inputs.ExoList = ReadExoList(object["exogenous"], Member(place, "exogenous"));
    // The closure decides which shocks and decomposition columns are allowed, so it is built
    // before they are read; SolEndo keeps it with the solution.
    const TClosure closure = ClosureOf(sol.Inputs.ExoList);
    sol.SolEndo = closure.Endo;
    if (object.contains("shocks")) {
        ReadValues(object["shocks"], Member(place, "shocks"), closure, true, sol.Inputs.Shocks);
    }
    const std::string resultsAt = Member(place, "results");
    // Unknown names are refused before missing ones, and every variable must have a finite result.
    const json& results = Object(object["results"], resultsAt);
    for (const auto& [name, x] : results.items()) {
        VariableNamed(name, Member(resultsAt, name));
    }
    for (Variable v = 1; v <= NumVars; ++v) {
        const std::string at = Member(resultsAt, Name(v));
        if (!results.contains(Name(v))) {
            Refuse(at, KV_TEXT_NOOP("kv", "missing"));
        }
        sol.SolValue(v) = Number(results[Name(v)], at);
    }
    if (object.contains("decomposition")) {
        sol.Decomposition =
            ReadDecomposition(object["decomposition"], Member(place, "decomposition"), closure);
    }
    return sol;
}

// Checks run in a fixed order, and the first refusal throws TFileProblem out of this function.
void ReadDocument(const json& doc, TExperimentFile& file) {
    if (!doc.is_object()) {
        Refuse("", TText(KV_TEXT_NOOP("kv", "not a WinVELMAR experiment (the file holds %1, not "
                                            "an object)"))
                       .Arg(TypeName(doc)));
    }
    // The format is checked before anything else, so a JSON document of another kind is refused as
    // a whole rather than field by field.
    if (!doc.contains("format") || !doc["format"].is_string() ||
        doc["format"].get<std::string>() != ExperimentFormatName) {
        Refuse("format", TText(KV_TEXT_NOOP("kv", "not a WinVELMAR experiment (the field "
                                                  "\"format\" must be \"%1\")"))
                             .Arg(ExperimentFormatName));
    }
    if (!doc.contains("version")) {
        Refuse("version", KV_TEXT_NOOP("kv", "missing"));
    }
    const json& version = doc["version"];
    // A newer version is refused before the range check and before KnownFields, so a newer file
    // with fields this reader does not know gets the version reason rather than "unknown field".
    if (version.is_number_integer() && version.get<long long>() > ExperimentFormatVersion) {
        Refuse("version", TText(KV_TEXT_NOOP("kv", "written by a newer WinVELMAR (format version "
                                                   "%1); this version reads format version %2"))
                              .Arg(version.dump())
                              .Arg(ExperimentFormatVersion));
    }
    // Then the version must be a whole number from 1 to ExperimentFormatVersion.
    Integer(version, "version", 1, ExperimentFormatVersion);
    KnownFields(doc, "",
                {"format", "version", "program", "page", "database", "exogenous", "shocks",
                 "endogenous_values", "updated_database", "title", "method", "solutions_made",
                 "solutions", "saved_as", "exercise", "sensitivity"});

    // read collects everything; file is replaced only at the very end, so a refusal leaves the
    // caller's file as it was.
    TExperimentFile read;
    TExperimentState& S = read.State;
    if (doc.contains("program")) {
        // program is checked to be text and is not kept.
        Text(doc["program"], "program");
    }
    if (doc.contains("page")) {
        // page counts from 0, up to PageCount - 1.
        read.Page = static_cast<int>(Integer(doc["page"], "page", 0, PageCount - 1));
    }
    if (doc.contains("saved_as")) {
        read.SavedAs = Text(doc["saved_as"], "saved_as");
    }

    // An absent database means every cell at its default.
    S.BaseData = DatabaseFrom(doc.contains("database") ? ReadCells(doc["database"], "database")
                                                       : std::vector<TDataEdit>{});
    // A tableau is built from the database only to learn whether that throws; M is then dropped,
    // and a throw becomes a refusal of "database" quoting the model's message.
    try {
        auto M = std::make_unique<Tableau_Real>();
        BuildTableau(S.BaseData, *M);
    } catch (const Exception& e) {
        Refuse(
            "database",
            TText(KV_TEXT_NOOP("kv", "the database makes coefficients of the model undefined (%1)"))
                .Arg(e.message()));
    }

    // The closure is read before the shocks and endogenous values, which ReadValues checks against
    // it.
    if (doc.contains("exogenous")) {
        S.Closure = ClosureOf(ReadExoList(doc["exogenous"], "exogenous"));
    } else {
        DefaultClosure(S.Closure);
    }
    // Variables the file gives no value keep 0.
    S.ShockVec.fill(0.0);
    if (doc.contains("shocks")) {
        ReadValues(doc["shocks"], "shocks", S.Closure, true, S.ShockVec);
    }
    // Endogenous values share ShockVec with the shocks, one slot per variable; the closure keeps
    // the two sets apart.
    if (doc.contains("endogenous_values")) {
        ReadValues(doc["endogenous_values"], "endogenous_values", S.Closure, false, S.ShockVec);
    }

    // The updated database starts as a copy of the base one; when given, it must be exactly
    // DataRows lists of DataCols finite numbers, each replacing its cell.
    S.NewData = S.BaseData;
    if (doc.contains("updated_database")) {
        const json& rows = Array(doc["updated_database"], "updated_database");
        if (rows.size() != static_cast<std::size_t>(DataRows)) {
            Refuse("updated_database", TText(KV_TEXT_NOOP("kv", "must have %1 rows, not %2"))
                                           .Arg(DataRows)
                                           .Arg(std::to_string(rows.size())));
        }
        for (int r = 1; r <= DataRows; ++r) {
            const std::string at = Item("updated_database", static_cast<std::size_t>(r - 1));
            const json& row = Array(rows[static_cast<std::size_t>(r - 1)], at);
            if (row.size() != static_cast<std::size_t>(DataCols)) {
                Refuse(at, TText(KV_TEXT_NOOP("kv", "must have %1 columns, not %2"))
                               .Arg(DataCols)
                               .Arg(std::to_string(row.size())));
            }
            for (int c = 1; c <= DataCols; ++c) {
                S.NewData(r, c) = Number(row[static_cast<std::size_t>(c - 1)],
                                         Item(at, static_cast<std::size_t>(c - 1)));
            }
        }
    }

    if (doc.contains("solutions")) {
        const json& list = Array(doc["solutions"], "solutions");
        if (list.size() > static_cast<std::size_t>(MaxSolutions)) {
            Refuse("solutions", TText(KV_TEXT_NOOP("kv", "at most %1 solutions are stored, not %2"))
                                    .Arg(MaxSolutions)
                                    .Arg(std::to_string(list.size())));
        }
        // Solutions are stored from index 1, and Count is set only after all of them have read.
        for (std::size_t i = 0; i < list.size(); ++i) {
            S.Solutions.Items(static_cast<int>(i) + 1) =
                ReadSolution(list[i], Item("solutions", i));
        }
        S.Solutions.Count = static_cast<int>(list.size());
    }
    S.Solutions.SimCount = S.Solutions.Count;
    // solutions_made defaults to the stored count and may not be below it: with 3 solutions
    // stored, 2 is refused and 7 is taken.
    if (doc.contains("solutions_made")) {
        S.Solutions.SimCount = static_cast<int>(
            Integer(doc["solutions_made"], "solutions_made", S.Solutions.Count, MaxSolutionsMade));
    }
    // The default is the title for the next solution, e.g. the 8th when 7 were made; a given title
    // replaces it and is limited in characters.
    S.Title = DefaultTitle(S.Solutions.SimCount + 1);
    if (doc.contains("title")) {
        S.Title = TitleText(doc["title"], "title");
        if (CharacterCount(S.Title) > MaxTitleChars) {
            Refuse("title", TText(KV_TEXT_NOOP("kv", "a title has at most %1 characters"))
                                .Arg(std::to_string(MaxTitleChars)));
        }
    }
    // Files written before the method was kept choose the first one.
    if (doc.contains("method")) {
        S.Method = static_cast<SolutionMethod>(Integer(doc["method"], "method", 1, 5));
    }
    if (doc.contains("exercise")) {
        // The exercise and sensitivity readers throw their own problem types; these become
        // TFileProblem with the same place and reason, so ReadJson reports all three alike.
        try {
            S.Exercise = ExerciseFromJson(doc["exercise"], "exercise");
        } catch (const TExerciseProblem& problem) {
            Refuse(problem.Place, problem.Reason);
        }
    }
    if (doc.contains("sensitivity")) {
        try {
            S.Sensitivity = SensitivityFromJson(doc["sensitivity"], "sensitivity");
        } catch (const TSensitivityProblem& problem) {
            Refuse(problem.Place, problem.Reason);
        }
    }
    // Only reached when every check above has passed.
    file = std::move(read);
}

// The library's message without its "[json.exception.name.101] " prefix; the
// text it quotes from the file may hold bytes that are not UTF-8.
std::string ExceptionText(const json::exception& e) {
    // The prefix is cut only when the message starts with "[" and holds "] "; an empty message
    // finds no "] ", so front() is never reached on it.
    std::string text = e.what();
    const auto end = text.find("] ");
    return PrintableText(end != std::string::npos && text.front() == '[' ? text.substr(end + 2)
                                                                         : text);
}

// A field given twice in one object: its place in the file.
struct TDuplicateField {
    std::string Place;
};

// The parser's callback that refuses a field given twice in an object, which
// the parser itself would take, the last one winning. It follows the place of
// the object being read: a frame for each open object or list.
class TDuplicateFieldCheck {
public:
    // Returns true for every event, so the parser keeps every value; a repeated key is the only
    // thing refused, by throwing TDuplicateField out of json::parse.
    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            FOpen.push_back({event == json::parse_event_t::object_start, {}, {}, 0});
            break;
        // Keys are tracked per open object, so the same name in two different objects is allowed,
        // e.g. "title" at the top and in each solution.
        case json::parse_event_t::key: {
            TFrame& top = FOpen.back();
            top.Key = parsed.get<std::string>();
            if (!top.Keys.insert(top.Key).second) {
                throw TDuplicateField{Place()};
            }
            break;
        }
        // Closing a container drops its frame and counts it as one item of an enclosing list.
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            FOpen.pop_back();
            elementRead();
            break;
        case json::parse_event_t::value:
            elementRead();
            break;
        }
        return true;
    }

private:
    struct TFrame {
        // True for an object, false for a list.
        bool Object;
        std::set<std::string> Keys;
        std::string Key;   // an object's field being read
        std::size_t Count; // a list's items read
    };

    // A finished value counts as an item only when the innermost open container is a list.
    void elementRead() {
        if (!FOpen.empty() && !FOpen.back().Object) {
            ++FOpen.back().Count;
        }
    }

    // Builds the place from the outermost frame inward: a list adds its current item's 1-based
    // number, an object the key being read. A second "title" in the first solution gives
    // "solutions[1].title".
    std::string Place() const {
        std::string place;
        for (const TFrame& frame : FOpen) {
            place = frame.Object ? Member(place, frame.Key) : Item(place, frame.Count);
        }
        return place;
    }

    std::vector<TFrame> FOpen;
};

// "line 3, column 7: ..." from the parser's message.
std::string ParseErrorText(const json::parse_error& e) {
    // rfind(prefix, 0) == 0 only tests whether text starts with prefix.
    std::string text = ExceptionText(e);
    const std::string prefix = "parse error at ";
    if (text.rfind(prefix, 0) == 0) {
        text = text.substr(prefix.size());
    }
    return text;
}

} // namespace

// ordered_json keeps fields in the order they are set here; exercise, sensitivity and saved_as are
// written only when present. The dump indents by two spaces, keeps non-ASCII as is and ends with a
// newline.
std::string ExperimentToJson(const TExperimentFile& file, const std::string& program) {
    const TExperimentState& S = file.State;
    // bad is only an out parameter for ValidUtf8 below; its value is not used.
    std::size_t bad = 0;
    ordered_json doc;
    doc["format"] = ExperimentFormatName;
    doc["version"] = ExperimentFormatVersion;
    doc["program"] = program;
    doc["page"] = file.Page;
    // Only the base database's entered cells are written; the reader rebuilds the rest.
    doc["database"] = CellsJson(EnteredCells(S.BaseData));
    doc["exogenous"] = NamesJson(S.Closure.ExoList);
    // Both fields come from ShockVec, split by the closure, and ReadDocument reads both back into
    // one vector.
    doc["shocks"] = ValuesJson(S.ShockVec, S.Closure.ExoList, true);
    doc["endogenous_values"] = ValuesJson(S.ShockVec, S.Closure.ExoList, false);
    ordered_json rows = ordered_json::array();
    // The updated database is written in full, DataRows lists of DataCols numbers, as the reader
    // requires.
    for (int r = 1; r <= DataRows; ++r) {
        ordered_json row = ordered_json::array();
        for (int c = 1; c <= DataCols; ++c) {
            row.push_back(S.NewData(r, c));
        }
        rows.push_back(row);
    }
    doc["updated_database"] = rows;
    // A next title the reader would refuse (the default one after a hundred
    // thousand solutions is longer than the title box takes) is left out: the
    // reader then proposes the default title again.
    if (CharacterCount(S.Title) <= MaxTitleChars && !HasControlCharacter(S.Title) &&
        ValidUtf8(S.Title, bad)) {
        doc["title"] = S.Title;
    }
    doc["method"] = S.Method;
    // solutions_made is written from SimCount, which the reader requires to be at least the number
    // of solutions stored.
    doc["solutions_made"] = S.Solutions.SimCount;
    ordered_json solutions = ordered_json::array();
    for (int k = 1; k <= S.Solutions.Count; ++k) {
        solutions.push_back(SolutionJson(S.Solutions.Items(k)));
    }
    doc["solutions"] = solutions;
    if (S.Exercise) {
        doc["exercise"] = ExerciseToJson(*S.Exercise);
    }
    if (S.Sensitivity) {
        doc["sensitivity"] = SensitivityToJson(*S.Sensitivity);
    }
    if (!file.SavedAs.empty()) {
        doc["saved_as"] = file.SavedAs;
    }
    // A title that is not UTF-8 (kvsolve takes any bytes) is written with
    // replacement characters rather than refused.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

// Reads as ExperimentFromJson does; the reason quotes the file's own texts
// as they are.
bool ReadJson(const std::string& text, TExperimentFile& file, TText& error) {
    // A text of only spaces, tabs and line ends counts as empty.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = TText(KV_TEXT_NOOP("kv", "the file is empty"));
        return false;
    }
    // The parser takes a NUL byte for the end of the text, so that whatever
    // follows one would go unread; no JSON document holds one.
    if (const auto nul = text.find('\0'); nul != std::string::npos) {
        // The reason gives the NUL's position counting from 1.
        error = TText(KV_TEXT_NOOP("kv", "not a JSON document (byte %1 is a NUL byte)"));
        error.Arg(std::to_string(nul + 1));
        return false;
    }
    json doc;
    try {
        // A TDuplicateField thrown by the callback leaves parse unfinished and is caught below.
        doc = json::parse(text, TDuplicateFieldCheck());
    } catch (const TDuplicateField& duplicate) {
        // The place is kept verbatim so that Printable can escape it later.
        error = TText::Joined(
            {TText::Verbatim(duplicate.Place), TText(KV_TEXT_NOOP("kv", "given twice"))}, ": ");
        return false;
    } catch (const json::parse_error& e) {
        // The parser's own words ("line 3, column 7: ...") stay English.
        error = TText(KV_TEXT_NOOP("kv", "not a JSON document (%1)"));
        error.Arg(ParseErrorText(e));
        return false;
    } catch (const json::exception& e) {
        // A number too large for a double.
        error = TText(KV_TEXT_NOOP("kv", "not a readable JSON document (%1)"));
        error.Arg(ExceptionText(e));
        return false;
    }
    try {
        // ReadDocument changes file only when it succeeds, so every false return below leaves file
        // as it was.
        ReadDocument(doc, file);
    } catch (const TFileProblem& problem) {
        // A refusal without a place, such as the top-level type or format check, is shown without
        // a "place: " prefix.
        error = problem.Place.empty()
                    ? problem.Reason
                    : TText::Joined({TText::Verbatim(problem.Place), problem.Reason}, ": ");
        return false;
    } catch (const json::exception& e) {
        // Library errors raised while fields are read are reported as unreadable content rather
        // than escaping.
        error = TText(KV_TEXT_NOOP("kv", "unreadable content (%1)"));
        error.Arg(ExceptionText(e));
        return false;
    }
    return true;
}

bool ReadFile(const std::string& path, TExperimentFile& file, TText& error) {
    std::error_code ec;
    // The size is checked before anything is read, so an oversized file is refused without loading
    // it; system errors keep the system's own words.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        // The system's words.
        error = TText::Verbatim(ec.message());
        return false;
    }
    if (size > MaxExperimentFileSize) {
        error = ExperimentTooLarge(size);
        return false;
    }
    // Binary mode hands the bytes over unchanged, line ends included.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = TText::Verbatim(std::strerror(errno));
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only badbit, a failed read, is an error here; reaching the end of the file is expected.
    if (in.bad()) {
        error = TText(KV_TEXT_NOOP("kv", "the file cannot be read"));
        return false;
    }
    return ReadJson(text.str(), file, error);
}

// The texts of the file that a reason quotes (a place, a title, a name), as
// a message may show them.
TText Printable(const TText& text) {
    // Walks the text tree: verbatim pieces, which hold the file's own bytes, pass through
    // PrintableText; joined texts keep their separator; any other text is rebuilt from its source
    // with each argument made printable in turn.
    if (text.Kind() == TText::TKind::Verbatim) {
        return TText::Verbatim(PrintableText(text.Source()));
    }
    std::vector<TText> args;
    for (const TText& arg : text.Args()) {
        args.push_back(Printable(arg));
    }
    if (text.Kind() == TText::TKind::Joined) {
        return TText::Joined(std::move(args), text.Source());
    }
    TText printable(text.Source().c_str());
    for (TText& arg : args) {
        printable.Arg(std::move(arg));
    }
    return printable;
}

} // namespace

TText ExperimentTooLarge(std::uintmax_t bytes) {
    TText text(KV_TEXT_NOOP("kv", "the file is too large to be an experiment (%1 bytes)"));
    text.Arg(std::to_string(bytes));
    return text;
}

bool ExperimentFromJson(const std::string& text, TExperimentFile& file, TText& error) {
    TText reason;
    const bool read = ReadJson(text, file, reason);
    // Success leaves error as an empty TText.
    error = read ? TText() : Printable(reason);
    return read;
}

bool ExperimentFromJson(const std::string& text, TExperimentFile& file, std::string& error) {
    TText reason;
    const bool read = ExperimentFromJson(text, file, reason);
    if (!read) {
        // This overload gives the reason in English, the form the string error takes.
        error = reason.English();
    }
    return read;
}

bool ReadExperimentFile(const std::string& path, TExperimentFile& file, TText& error) {
    TText reason;
    const bool read = ReadFile(path, file, reason);
    error = read ? TText() : Printable(reason);
    return read;
}

bool ReadExperimentFile(const std::string& path, TExperimentFile& file, std::string& error) {
    TText reason;
    const bool read = ReadExperimentFile(path, file, reason);
    if (!read) {
        error = reason.English();
    }
    return read;
}

// Accepts shortest-form UTF-8 only. On failure at holds the index of the offending sequence's lead
// byte; on success at is left untouched. C3 A9 decodes to U+00E9 and passes; E0 80 80 decodes to 0
// and is refused as too long a form.
bool ValidUtf8(std::string_view s, std::size_t& at) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        unsigned cp = 0;
        // Lead bytes C0, C1 and F5 to FF, and a continuation byte where a lead is due, fall to the
        // final else and are refused at once.
        if (b < 0x80) {
            len = 1;
            cp = b;
        } else if (b >= 0xc2 && b <= 0xdf) {
            len = 2;
            cp = b & 0x1fu;
        } else if (b >= 0xe0 && b <= 0xef) {
            len = 3;
            cp = b & 0x0fu;
        } else if (b >= 0xf0 && b <= 0xf4) {
            len = 4;
            cp = b & 0x07u;
        } else {
            at = i;
            return false;
        }
        // A sequence cut off by the end of the string is refused at its lead byte.
        if (i + len > s.size()) {
            at = i;
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xc0u) != 0x80u) {
                at = i;
                return false;
            }
            cp = (cp << 6) | (c & 0x3fu);
        }
        // Three-byte forms below U+0800 or in the surrogate range, and four-byte forms outside
        // U+10000 to U+10FFFF, are refused after decoding.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10ffff))) {
            at = i;
            return false;
        }
        i += len;
    }
    return true;
}

// Control bytes are 0x00 to 0x1F and 0x7F, tabs and line breaks included.
bool HasControlCharacter(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return b < 0x20 || b == 0x7f;
    });
}

// Control bytes are always written as \xNN, so a tab becomes "\x09". Bytes of 0x80 and above are
// kept when the whole text is valid UTF-8 and escaped otherwise, so one bad byte escapes every
// non-ASCII byte of the text.
std::string PrintableText(std::string_view s) {
    std::size_t bad = 0;
    const bool utf8 = ValidUtf8(s, bad);
    std::string shown;
    for (const char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7f || (!utf8 && b >= 0x80)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            shown += hex;
        } else {
            shown += ch;
        }
    }
    return shown;
}

namespace {

namespace fs = std::filesystem;

// The file path names: a symbolic link is followed (a relative one from its
// own folder) to the file it names, which need not exist yet, as editors do.
bool FollowLinks(fs::path& path, std::string& error) {
    // Returns false only when a link cannot be read or links run too deep; path then holds the
    // last name reached.
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        // A path that is not a link, or whose status cannot be read, is taken as it is; an absent
        // file is not a link, which lets a save create it.
        if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) {
            return true;
        }
        // The loop gives up after 40 links, so a cycle of links ends with an error instead of
        // running forever.
        if (hops == 40) {
            error = "too many levels of symbolic links";
            return false;
        }
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        // A relative target is resolved from the link's own folder, not from the working folder.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

// What a file of this type is, for a message refusing to replace it.
const char* FileKind(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    case fs::file_type::fifo:
        return "a pipe";
    case fs::file_type::socket:
        return "a socket";
    default:
        return "not a regular file";
    }
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    // Links are followed first, so the save replaces the file a link names rather than the link
    // itself.
    fs::path target(path);
    if (!FollowLinks(target, error)) {
        return false;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    const bool exists = fs::exists(status);
    // An existing folder, device, pipe or socket is never replaced; an absent target is fine and
    // will be created.
    if (exists && !fs::is_regular_file(status)) {
        error = std::string(FileKind(status.type())) + ", not a regular file: it is left as it is";
        return false;
    }
#ifndef _WIN32
    // The new file takes the old one's place under its name only: other names
    // of the old file (hard links) would still show the old contents.
    struct stat old {};
    // st_nlink counts every name of the file, so 2 means one other name; stat failing skips this
    // check.
    if (exists && ::stat(target.c_str(), &old) == 0 && old.st_nlink > 1) {
        const auto others = static_cast<unsigned long long>(old.st_nlink - 1);
        error = "the file has " + std::to_string(others) +
                (others == 1 ? " other name" : " other names") +
                " (hard links), which a save would part from it: it is left as it is";
        return false;
    }
#endif
    // The temporary file sits in the target's folder so that the rename stays within one file
    // system; its name starts with a dot and carries a random number.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::random_device seed;
    const fs::path temp =
        folder / ("." + target.filename().string() + "." + std::to_string(seed()) + ".tmp");
    // The text is written in binary mode, so line ends reach the disk as given.
    std::FILE* f = std::fopen(temp.string().c_str(), "wb");
    if (f == nullptr) {
        error = std::strerror(errno);
        return false;
    }
#ifndef _WIN32
    if (exists) {
        // The old file's owner and group where the writer may set them, then
        // its permissions.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fileno(f), old.st_uid, old.st_gid) != 0) {
            // If setting both owner and group fails, the group alone is tried, -1 leaving the
            // owner unchanged; its result is not checked.
            [[maybe_unused]] const int group =
                ::fchown(fileno(f), static_cast<uid_t>(-1), old.st_gid);
        }
        ::fchmod(fileno(f), old.st_mode & 07777);
    }
#endif
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // errno is saved right after fwrite, since fflush, fsync and fclose may change it before the
    // message is made.
    const int writeErrno = errno;
    // On the disk before the rename, so that a crash leaves the old file or the new one.
#ifdef _WIN32
    const bool flushed = std::fflush(f) == 0 && _commit(_fileno(f)) == 0;
#else
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
#endif
    // The file is closed whatever the earlier steps gave.
    const bool closed = std::fclose(f) == 0;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!written || !flushed || !closed) {
        error = std::strerror(written ? errno : writeErrno);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    // The rename puts the new file under the target's name in one step, so a reader sees either
    // the old file or the new one.
    fs::rename(temp, target, ec);
    if (ec) {
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace kv

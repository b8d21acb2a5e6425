/*
 * Turns sensitivity settings into JSON and back. SensitivityToJson writes each varying input (a
 * shock named by its variable, or a database cell by row and column) with its low and high values,
 * then the distribution, rule, draw and method choices. SensitivityFromJson reads strictly: each
 * helper check throws TSensitivityProblem with a dotted place such as "inputs[2].low" and a
 * reason, so reading stops at the first bad field. Inputs and method must be present; the other
 * fields keep the defaults of TSensitivitySettings when absent.
 */
#include "sensitivityjson.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace kv {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Throwing lets every check below end the whole read at once, so no caller has to test a result
// after each field.
[[noreturn]] void Refuse(const std::string& place, TText reason) {
    throw TSensitivityProblem{place, std::move(reason)};
}

// A reason without parts that vary, marked KV_TEXT_NOOP.
[[noreturn]] void Refuse(const std::string& place, const char* reason) {
    Refuse(place, TText(reason));
}

std::string Member(const std::string& place, const std::string& key) {
    return place + "." + key;
}

// The contains test must come first: on a const json, operator[] with a missing key is undefined
// behaviour rather than an insertion.
const json& Field(const json& object, const std::string& place, const char* key) {
    if (!object.contains(key)) {
        Refuse(Member(place, key), KV_TEXT_NOOP("kv", "missing"));
    }
    return object[key];
}

const json& ObjectAt(const json& value, const std::string& place) {
    if (!value.is_object()) {
        Refuse(place, KV_TEXT_NOOP("kv", "must be an object"));
    }
    return value;
}

// Any key outside fields is refused, so a misspelt optional field fails the file instead of being
// silently ignored and left at its default.
void KnownFields(const json& object, const std::string& place,
                 std::initializer_list<const char*> fields) {
    for (const auto& item : object.items()) {
        bool known = false;
        for (const char* field : fields) {
            known = known || item.key() == field;
        }
        if (!known) {
            Refuse(Member(place, item.key()), KV_TEXT_NOOP("kv", "unknown field"));
        }
    }
}

// lo and hi are both inclusive, and the message quotes the number as the file wrote it
// (value.dump()).
double Number(const json& value, const std::string& place, double lo, double hi) {
    if (!value.is_number()) {
        Refuse(place, KV_TEXT_NOOP("kv", "must be a number"));
    }
    const double x = value.get<double>();
    if (!std::isfinite(x) || x < lo || x > hi) {
        Refuse(place, TText(KV_TEXT_NOOP("kv", "%1 is outside %2 to %3"))
                          .Arg(value.dump())
                          .Arg(json(lo).dump())
                          .Arg(json(hi).dump()));
    }
    return x;
}

// An unsigned value above hi is caught before get<long long>, which would wrap it:
// 18446744073709551615 would otherwise read as -1 and could pass a range starting below zero. A
// number written with a fraction or exponent, such as 3.0, is not an integer and is refused.
long long Whole(const json& value, const std::string& place, long long lo, long long hi) {
    const bool whole = value.is_number_integer() &&
                       !(value.is_number_unsigned() &&
                         value.get<unsigned long long>() > static_cast<unsigned long long>(hi));
    if (!whole || value.get<long long>() < lo || value.get<long long>() > hi) {
        Refuse(place, TText(KV_TEXT_NOOP("kv", "must be a whole number from %1 to %2, not %3"))
                          .Arg(std::to_string(lo))
                          .Arg(std::to_string(hi))
                          .Arg(value.dump()));
    }
    return value.get<long long>();
}

// One of the names of a choice, as its index in names.
template <class T>
T Choice(const json& value, const std::string& place,
         std::initializer_list<std::pair<const char*, T>> names) {
    // A value that is not a string matches no name; the names are gathered only to list them in
    // the message, e.g. must be "uniform" or "triangular", not 3.
    std::vector<std::string> quoted;
    for (const auto& [name, choice] : names) {
        if (value.is_string() && value.get<std::string>() == name) {
            return choice;
        }
        quoted.push_back("\"" + std::string(name) + "\"");
    }
    Refuse(place, TText(KV_TEXT_NOOP("kv", "must be %1, not %2"))
                      .Arg(WordList(quoted, TListEnd::Or))
                      .Arg(value.dump()));
}

TVaryingInput ReadInput(const json& value, const std::string& place) {
    const json& object = ObjectAt(value, place);
    KnownFields(object, place, {"shock", "row", "column", "low", "high"});
    TVaryingInput in;
    if (object.contains("shock")) {
        // An input carrying "shock" together with "row" or "column" is refused; without "shock",
        // both row and column are required.
        if (object.contains("row") || object.contains("column")) {
            Refuse(place, KV_TEXT_NOOP("kv", "an input is a shock or a database cell, not both"));
        }
        const json& name = object["shock"];
        // A non-string name is given Var 0, so it is refused by the same test as a name
        // FindVariable returns 0 for.
        in.Var = name.is_string() ? FindVariable(name.get<std::string>()) : 0;
        if (in.Var == 0) {
            Refuse(Member(place, "shock"),
                   TText(KV_TEXT_NOOP("kv", "must be the name of a variable, not %1"))
                       .Arg(name.dump()));
        }
    } else {
        in.Row =
            static_cast<int>(Whole(Field(object, place, "row"), Member(place, "row"), 1, DataRows));
        in.Col = static_cast<int>(
            Whole(Field(object, place, "column"), Member(place, "column"), 1, DataCols));
        if (!EditMask(in.Row, in.Col)) {
            Refuse(place,
                   TText(KV_TEXT_NOOP("kv",
                                      "row %1, column %2 is not an entered cell of the database"))
                       .Arg(in.Row)
                       .Arg(in.Col));
        }
    }
    // MinValue and MaxValue depend on whether the input is a shock or a cell, so the bounds can
    // only be checked after Var or Row and Col are set.
    in.Low = Number(Field(object, place, "low"), Member(place, "low"), MinValue(in), MaxValue(in));
    in.High =
        Number(Field(object, place, "high"), Member(place, "high"), MinValue(in), MaxValue(in));
    // Equal low and high values are refused as well.
    if (!(in.Low < in.High)) {
        Refuse(place, KV_TEXT_NOOP("kv", "the low value must be below the high value"));
    }
    return in;
}

} // namespace

// Any value other than Triangular is written "uniform"; these names must stay the ones Choice
// accepts in SensitivityFromJson.
const char* DistributionName(TDistribution distribution) {
    return distribution == TDistribution::Triangular ? "triangular" : "uniform";
}

// Any value other than MonteCarlo is written "stroud", matching the names read back below.
const char* RuleName(TSensitivityRule rule) {
    return rule == TSensitivityRule::MonteCarlo ? "montecarlo" : "stroud";
}

// ordered_json keeps insertion order, so keys are written in the order given here; an input is
// written either by shock name or by row and column, never both, as ReadInput requires.
ordered_json SensitivityToJson(const TSensitivitySettings& settings) {
    ordered_json inputs = ordered_json::array();
    for (const TVaryingInput& in : settings.Inputs) {
        ordered_json item = ordered_json::object();
        if (in.IsShock()) {
            item["shock"] = VarName(in.Var);
        } else {
            item["row"] = in.Row;
            item["column"] = in.Col;
        }
        item["low"] = in.Low;
        item["high"] = in.High;
        inputs.push_back(item);
    }
    return {{"inputs", inputs},
            {"distribution", DistributionName(settings.Distribution)},
            {"together", settings.Together},
            {"rule", RuleName(settings.Rule)},
            {"draws", settings.Draws},
            {"seed", settings.Seed},
            {"method", settings.Method}};
}

TSensitivitySettings SensitivityFromJson(const json& value, const std::string& place) {
    const json& object = ObjectAt(value, place);
    KnownFields(object, place,
                {"inputs", "distribution", "together", "rule", "draws", "seed", "method"});
    TSensitivitySettings settings;
    const std::string inputsAt = Member(place, "inputs");
    const json& inputs = Field(object, place, "inputs");
    if (!inputs.is_array()) {
        Refuse(inputsAt, KV_TEXT_NOOP("kv", "must be a list"));
    }
    // A shock's key has 0 as its second element and a cell's has its column, at least 1, so a
    // shock and a cell never collide; only a repeated variable or a repeated cell does.
    std::set<std::pair<int, int>> seen; // (variable, 0) or (row, column)
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Places count from 1, so the first input is reported as "inputs[1]".
        const std::string at = inputsAt + "[" + std::to_string(i + 1) + "]";
        TVaryingInput in = ReadInput(inputs[i], at);
        if (!seen.insert(in.IsShock() ? std::pair{-in.Var, 0} : std::pair{in.Row, in.Col}).second) {
            Refuse(at, KV_TEXT_NOOP("kv", "the same input as an earlier one"));
        }
        settings.Inputs.push_back(in);
    }
    // An absent field leaves the default already in settings.
    if (object.contains("distribution")) {
        settings.Distribution = Choice<TDistribution>(
            object["distribution"], Member(place, "distribution"),
            {{"uniform", TDistribution::Uniform}, {"triangular", TDistribution::Triangular}});
    }
    if (object.contains("together")) {
        if (!object["together"].is_boolean()) {
            Refuse(Member(place, "together"), KV_TEXT_NOOP("kv", "must be true or false"));
        }
        settings.Together = object["together"].get<bool>();
    }
    if (object.contains("rule")) {
        settings.Rule = Choice<TSensitivityRule>(
            object["rule"], Member(place, "rule"),
            {{"stroud", TSensitivityRule::Stroud}, {"montecarlo", TSensitivityRule::MonteCarlo}});
    }
    if (object.contains("draws")) {
        settings.Draws =
            static_cast<int>(Whole(object["draws"], Member(place, "draws"), MinDraws, MaxDraws));
    }
    if (object.contains("seed")) {
        settings.Seed = Whole(object["seed"], Member(place, "seed"), 0, MaxSeed);
    }
    // The method is required and read last, so a fault in an earlier field is reported before a
    // missing method.
    settings.Method = static_cast<int>(
        Whole(Field(object, place, "method"), Member(place, "method"), 1, kv::NumMethods));
    return settings;
}

} // namespace kv

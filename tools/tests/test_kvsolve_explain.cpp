// kvsolve's explanations of a result: --decompose (the part of every result
// due to each exogenous variable), --steps (Euler with any number of steps),
// --explain (what a singular closure leaves undetermined, and the exchanges
// that cure it) and --equations (every equation's terms with the results).
#include "kvsolve_fixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

// Solved runs kvsolve and parses its JSON; on any other status it records the failure and returns
// an empty object, so that json::parse never meets output from a run that failed.
class KvSolveExplain : public KvSolveFixture {
protected:
    static json Solved(Args args) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, kvsolve::ExitOk) << r.err;
        return r.status == kvsolve::ExitOk ? json::parse(r.out) : json::object();
    }
};

TEST_F(KvSolveExplain, ContributionsAddUpToEveryResultForEveryMethod) {
    for (const char* method : {"1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(method);
        // Three shocks, so that each result has three parts that may be nonzero to add up.
        const json doc = Solved({"--shock", "t2=-10", "--shock", "k1=5", "--shock", "p*(12)=3",
                                 "--method", method, "--decompose"});
        const json& parts = doc["decomposition"];
        // One row for every variable, exogenous or not, and each row has an entry for every
        // exogenous variable.
        ASSERT_EQ(parts.size(), std::size_t(kv::NumVars));
        for (const auto& [name, result] : doc["results"].items()) {
            const json& row = parts[name];
            ASSERT_EQ(row.size(), std::size_t(kv::NumExo)) << name;
            double sum = 0;
            for (const auto& [exo, part] : row.items()) {
                sum += part.get<double>();
                // Exogenous variables that are not shocked must contribute exactly zero.
                if (exo != "t2" && exo != "k1" && exo != "p*(12)") {
                    EXPECT_EQ(part.get<double>(), 0.0) << name << " " << exo;
                }
            }
            const double value = result.get<double>();
            // The tolerance is 1e-9 absolute for results up to 1 in size, and 1e-9 of the result
            // above that.
            EXPECT_NEAR(sum, value, 1e-9 * std::max(1.0, std::fabs(value))) << name;
        }
        // An exogenous variable's whole result is its own part.
        EXPECT_EQ(parts["t2"]["t2"], doc["results"]["t2"]);
        // t2's row has nothing from the other shocks, so its own part is all of its result.
        EXPECT_EQ(parts["t2"]["k1"], 0.0);
    }
}

TEST_F(KvSolveExplain, JohansenPartOfAShockIsTheResultOfThatShockAlone) {
    // With method 1, the part due to t2 when t2 and k1 are both shocked must equal a run with t2
    // alone, to 1e-12 of the result's size.
    const json both =
        Solved({"--shock", "t2=-10", "--shock", "k1=5", "--method", "1", "--decompose"});
    const json alone = Solved({"--shock", "t2=-10", "--method", "1"});
    for (const auto& [name, result] : alone["results"].items()) {
        const double value = result.get<double>();
        EXPECT_NEAR(both["decomposition"][name]["t2"].get<double>(), value,
                    1e-12 * std::max(1.0, std::fabs(value)))
            << name;
    }
}

TEST_F(KvSolveExplain, EulerStepsMatchTheMethodsWithThoseSteps) {
    const json doc = Solved(
        {"--shock", "t2=-10", "--steps", "1", "--steps", "4", "--steps", "16", "--steps", "3"});
    const json& euler = doc["euler"];
    ASSERT_EQ(euler.size(), 4u);
    // Euler with 1, 4 and 16 steps must equal methods 1, 2 and 3, compared as whole results
    // objects with no tolerance.
    const std::pair<const char*, const char*> same[] = {{"1", "1"}, {"4", "2"}, {"16", "3"}};
    for (const auto& [steps, method] : same) {
        const json byMethod = Solved({"--shock", "t2=-10", "--method", method});
        EXPECT_EQ(euler[steps], byMethod["results"]) << steps;
    }
    // Three steps lie between one and four, nearer four.
    const double e1 = euler["1"]["l"], e3 = euler["3"]["l"], e4 = euler["4"]["l"];
    // For l, the three-step result is nearer the four-step one than the one-step result is.
    EXPECT_LT(std::fabs(e3 - e4), std::fabs(e1 - e4));

    // A singular closure has no Euler runs either.
    const RunResult r = Run({"--swap", "x(11)3:phi", "--steps", "2"});
    // A singular closure gives no Euler run, so the two-step entry is null.
    EXPECT_EQ(r.status, kvsolve::ExitSingular);
    EXPECT_TRUE(json::parse(r.out)["euler"]["2"].is_null());
}

TEST_F(KvSolveExplain, SingularClosureNamesThePriceLevelAndEveryListedExchangeCuresIt) {
    // Swapping x(11)3 for phi makes the closure singular, as the status shows.
    const RunResult r = Run({"--swap", "x(11)3:phi", "--explain"});
    ASSERT_EQ(r.status, kvsolve::ExitSingular) << r.err;
    const json singular = json::parse(r.out)["singular"];
    // One null direction: one combination of variables is left undetermined.
    ASSERT_EQ(singular["null_directions"].size(), 1u);
    const json& direction = singular["null_directions"][0];
    double largest = 0;
    for (const auto& [name, weight] : direction.items()) {
        largest = std::max(largest, std::fabs(weight.get<double>()));
    }
    // The direction is scaled so that its largest weight is exactly 1 in size.
    EXPECT_EQ(largest, 1.0);
    for (const char* name : {"c", "p(11)", "phi", "cpi"}) {
        EXPECT_TRUE(direction.contains(name)) << name;
    }
    // x(11)3, now exogenous, has no weight in the direction.
    EXPECT_FALSE(direction.contains("x(11)3"));
    EXPECT_NE(singular["explanation"].get<std::string>().find("price level"), std::string::npos);

    const json& fixes = singular["fixing_exchanges"];
    ASSERT_FALSE(fixes.empty());
    EXPECT_EQ(fixes[0], json::array({"phi", "x(11)3"})); // undoing the exchange comes first
    // Every single exchange, solved: those listed cure the closure, no other does.
    const json doc = json::parse(r.out);
    const json& exogenous = doc["exogenous"];
    int cures = 0;
    // Skipping the exogenous names leaves the endogenous ones; each pairing with an exogenous
    // variable is one more run, on top of the singular closure.
    for (const auto& [endo, ignored] : doc["results"].items()) {
        if (std::find(exogenous.begin(), exogenous.end(), endo) != exogenous.end()) {
            continue;
        }
        for (const json& exo : exogenous) {
            const std::string swap = endo + ":" + exo.get<std::string>();
            const bool listed =
                std::find(fixes.begin(), fixes.end(), json::array({endo, exo})) != fixes.end();
            const int status = Run({"--swap", "x(11)3:phi", "--swap", swap}).status;
            EXPECT_EQ(status, listed ? kvsolve::ExitOk : kvsolve::ExitSingular) << swap;
            cures += listed;
        }
    }
    // Every listed exchange was found among the single exchanges tried, so the list holds nothing
    // else.
    EXPECT_EQ(cures, int(fixes.size()));

    // Without --explain, or for a closure that solves, there is nothing to explain.
    EXPECT_FALSE(json::parse(Run({"--swap", "x(11)3:phi"}).out).contains("singular"));
    // The default closure solves, so --explain adds neither a singular explanation nor a warning.
    const json sound = Solved({"--explain"});
    EXPECT_FALSE(sound.contains("singular"));
    EXPECT_FALSE(sound.contains("warning"));
}

// --equations: the coefficients are the tableaus built here from the initial
// database and from the updated one the run printed, every variable with a
// coefficient in either listed in column order, each term its coefficient
// times the result, the residual their sum (zero to rounding for Johansen
// with the initial coefficients). A run that does not solve has none.
TEST_F(KvSolveExplain, EquationsAreBothTableausTimesTheResults) {
    // Method 1 and method 5; only for method 1 is the residual checked to be near zero.
    for (const char* method : {"1", "5"}) {
        SCOPED_TRACE(method);
        const json doc = Solved({"--shock", "t2=-10", "--shock", "k1=5", "--data", "1,3=20",
                                 "--method", method, "--equations", "--updated-data"});
        kv::Data_Real initial;
        kv::DefaultData(initial);
        // The same edit as --data 1,3=20, made here before the derived values are computed;
        // DeriveData must return false.
        initial(1, 3) = 20;
        ASSERT_FALSE(kv::DeriveData(initial));
        kv::Data_Real updated;
        // JSON rows and columns count from 0, while Data_Real counts from 1.
        for (int r = 1; r <= kv::DataRows; ++r) {
            for (int c = 1; c <= kv::DataCols; ++c) {
                updated(r, c) = doc["updated_data"]["values"][r - 1][c - 1].get<double>();
            }
        }
        auto a = std::make_unique<kv::Tableau_Real>();
        auto u = std::make_unique<kv::Tableau_Real>();
        kv::BuildTableau(initial, *a);
        kv::BuildTableau(updated, *u);
        const json& equations = doc["equations"];
        ASSERT_EQ(equations.size(), std::size_t(kv::NumEqs));
        for (int eq = 1; eq <= kv::NumEqs; ++eq) {
            const json& e = equations[static_cast<std::size_t>(eq - 1)];
            EXPECT_EQ(e["equation"], eq);
            EXPECT_FALSE(e["title"].get<std::string>().empty());
            std::vector<std::string> expected;
            for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
                // A variable is expected when its coefficient is nonzero in either tableau, in
                // column order from 1 to NumVars.
                if ((*a)(eq, v) != 0 || (*u)(eq, v) != 0) {
                    expected.push_back(kv::VarName(v));
                }
            }
            std::vector<std::string> listed;
            double sum = 0;
            double largest = 0;
            for (const json& term : e["terms"]) {
                const std::string name = term["variable"];
                listed.push_back(name);
                const kv::Variable v = kv::FindVariable(name);
                const double value = doc["results"][name];
                EXPECT_EQ(term["value"].get<double>(), value);
                // The initial coefficient must match exactly, while the updated and average ones
                // are allowed 1e-12 of their size.
                EXPECT_EQ(term["coefficient"]["initial"].get<double>(), (*a)(eq, v)) << name;
                EXPECT_NEAR(term["coefficient"]["updated"].get<double>(), (*u)(eq, v),
                            1e-12 * std::max(1.0, std::fabs((*u)(eq, v))))
                    << name;
                EXPECT_NEAR(term["coefficient"]["average"].get<double>(),
                            ((*a)(eq, v) + (*u)(eq, v)) / 2,
                            1e-12 * std::max(1.0, std::fabs((*a)(eq, v))));
                // Each initial term is exactly the initial coefficient times the variable's
                // result.
                EXPECT_EQ(term["term"]["initial"].get<double>(), (*a)(eq, v) * value);
                sum += term["term"]["initial"].get<double>();
                largest = std::max(largest, std::fabs(term["term"]["initial"].get<double>()));
            }
            EXPECT_EQ(listed, expected) << "equation " << eq;
            // The residual is the sum of the initial terms, to 1e-12 of the largest term.
            EXPECT_NEAR(e["residual"]["initial"].get<double>(), sum,
                        1e-12 * std::max(1.0, largest));
            if (std::string(method) == "1") {
                // For method 1 the equation holds: its residual is at most 1e-9 of its largest
                // term.
                EXPECT_LE(std::fabs(e["residual"]["initial"].get<double>()), 1e-9 * largest)
                    << "equation " << eq;
            }
        }
    }
    // Another singular swap; the output has no equations.
    const RunResult singular = Run({"--swap", "x(32)1:phi", "--equations"});
    EXPECT_EQ(singular.status, kvsolve::ExitSingular);
    EXPECT_FALSE(json::parse(singular.out).contains("equations"));
}

TEST_F(KvSolveExplain, OptionsOnlyInJsonAndStepsInRange) {
    // Each explaining option only with JSON; the steps are from 1 to 10000, and 0 and 10001 lie
    // just outside.
    const std::pair<Args, const char*> cases[] = {
        {{"--decompose", "--format", "long-csv"}, "kvsolve: --decompose: only with --format json"},
        {{"--explain", "--format", "long-csv"}, "kvsolve: --explain: only with --format json"},
        {{"--steps", "2", "--format", "long-csv"}, "kvsolve: --steps: only with --format json"},
        {{"--equations", "--format", "long-csv"}, "kvsolve: --equations: only with --format json"},
        {{"--steps", "0"}, "kvsolve: --steps 0: the number of steps is from 1 to 10000"},
        {{"--steps", "10001"}, "kvsolve: --steps 10001: the number of steps is from 1 to 10000"},
    };
    for (const auto& [args, message] : cases) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, kvsolve::ExitUsage) << message;
        // stderr is exactly the message and a newline, and stdout is empty.
        EXPECT_EQ(r.err, std::string(message) + "\n");
        EXPECT_EQ(r.out, "");
    }
}

} // namespace

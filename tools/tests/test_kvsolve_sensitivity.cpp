// kvsolve's sensitivity analysis: --vary and --vary-data with the rule's
// options add "sensitivity" to the JSON (each variable's mean, standard
// deviation and intervals), checked against the decomposition of the same
// run; a seed gives the same output again; failed points are reported;
// without --vary nothing changes, and wrong options are usage errors.
#include "kvsolve_fixture.h"

#include <cmath>

namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

// Adds nothing to KvSolveFixture; each test calls its Run, whose result carries the exit status,
// standard output and standard error.
class KvSolveSensitivity : public KvSolveFixture {};

TEST_F(KvSolveSensitivity, StroudOverTwoShocksMatchesTheLinearModel) {
    // Each varied range is centred on its shock: t2 at -10 over -15:-5 has half-width 5, and k1 at
    // 4 over 3:5 has half-width 1. --decompose puts the decomposition in the same JSON, so the
    // expected numbers come from this one run.
    const RunResult r = Run({"--shock", "t2=-10", "--shock", "k1=4", "--vary", "t2=-15:-5",
                             "--vary", "k1=3:5", "--decompose"});
    ASSERT_EQ(r.status, kvsolve::ExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    const json doc = json::parse(r.out);
    const json& s = doc["sensitivity"];
    std::vector<std::string> keys;
    // Plain json stores objects in sorted key order, so only ordered_json keeps the order the
    // program wrote the keys in.
    const auto ordered = nlohmann::ordered_json::parse(r.out);
    for (const auto& item : ordered["sensitivity"].items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"rule", "solves", "failed", "variables"}));
    EXPECT_EQ(s["rule"], "stroud");
    // Two inputs varied independently take four solves, two for each input.
    EXPECT_EQ(s["solves"], 4);
    EXPECT_EQ(s["failed"], 0);
    ASSERT_EQ(s["variables"].size(), std::size_t(kv::NumVars));
    for (const auto& [name, stats] : s["variables"].items()) {
        ASSERT_EQ(stats.size(), 4u) << name;
        const double mean = stats["mean"];
        const double sd = stats["sd"];
        // Johansen is linear in the shocks: the result at the centre, and the
        // effect of each shock (its contribution per unit) times its half-width.
        const double t2 = doc["decomposition"][name]["t2"].get<double>() / -10 * 5;
        const double k1 = doc["decomposition"][name]["k1"].get<double>() / 4 * 1;
        EXPECT_NEAR(mean, doc["results"][name].get<double>(), 1e-9) << name;
        // A uniform spread of half-width h has variance h²/3, and the two inputs' variances add.
        // With terms -1.0 and 0.5 this gives sqrt((1 + 0.25) / 3) ≈ 0.645.
        EXPECT_NEAR(sd, std::sqrt((t2 * t2 + k1 * k1) / 3), 1e-9) << name;
        // The bounds are compared exactly, so the program must compute mean ± 1.96·sd in this same
        // way. 4.47 is 1/√0.05, the Chebyshev multiple that keeps at least 95% within bounds for
        // any distribution.
        EXPECT_EQ(stats["normal95"], json::array({mean - 1.96 * sd, mean + 1.96 * sd})) << name;
        EXPECT_EQ(stats["chebyshev95"], json::array({mean - 4.47 * sd, mean + 4.47 * sd})) << name;
    }
}

TEST_F(KvSolveSensitivity, MonteCarloRepeatsItsNumbersForTheSameSeed) {
    const Args args{"--shock",        "t2=-10",     "--vary",   "t2=-15:-5",
                    "--vary-data",    "10,4=1:3",   "--rule",   "montecarlo",
                    "--draws",        "300",        "--seed",   "7",
                    "--distribution", "triangular", "--method", "2"};
    // The arguments are identical, so with the fixed seed the two outputs must match byte for
    // byte.
    const RunResult a = Run(args);
    const RunResult b = Run(args);
    ASSERT_EQ(a.status, kvsolve::ExitOk) << a.err;
    EXPECT_EQ(a.out, b.out);
    const json s = json::parse(a.out)["sensitivity"];
    EXPECT_EQ(s["rule"], "montecarlo");
    EXPECT_EQ(s["solves"], 300);
    Args other = args;
    // Index 11 is the value after --seed, so this run differs from the others only in its seed, 8
    // instead of 7.
    other[11] = "8";
    EXPECT_NE(json::parse(Run(other).out)["sensitivity"], s);

    // Together, Stroud's rule has two points whatever the number of inputs.
    const RunResult together =
        Run({"--shock", "t2=-10", "--vary", "t2=-15:-5", "--vary-data", "10,4=1:3", "--together"});
    // Two inputs varied together need two solves, where the independent case above needed four.
    EXPECT_EQ(json::parse(together.out)["sensitivity"]["solves"], 2);
}

TEST_F(KvSolveSensitivity, FailedPointsAreCountedAndSaid) {
    // Exports of good 1 (36 - D(1,3)) are negative above 36.
    const RunResult r = Run({"--shock", "t2=-10", "--vary-data", "1,3=10:40", "--rule",
                             "montecarlo", "--draws", "200"});
    // Above 36 is 4 of the range's 30 units, so only a share of the 200 draws (about 27 if spread
    // evenly) fails; the bounds 10 and 100 leave room for the random spread.
    ASSERT_EQ(r.status, kvsolve::ExitOk) << r.err;
    const json s = json::parse(r.out)["sensitivity"];
    EXPECT_GT(s["failed"].get<int>(), 10);
    EXPECT_LT(s["failed"].get<int>(), 100);
    // The warning gives the failed count against the 200 points, then repeats it inside the
    // parenthesis about negative flows.
    EXPECT_NE(r.err.find("kvsolve: Warning: the sensitivity analysis could not solve " +
                         s["failed"].dump() + " of 200 points (negative flow in the database " +
                         s["failed"].dump()),
              std::string::npos)
        << r.err;

    // No point solves: no numbers at all rather than numbers that are none.
    const RunResult none = Run({"--vary-data", "1,3=37:40"});
    // The range 37:40 lies wholly above 36, so both of the one input's Stroud points fail. The run
    // still exits normally, with null statistics in place of numbers.
    ASSERT_EQ(none.status, kvsolve::ExitOk) << none.err;
    const json n = json::parse(none.out)["sensitivity"];
    EXPECT_EQ(n["failed"], 2);
    EXPECT_TRUE(n["variables"]["c"]["mean"].is_null());
    EXPECT_EQ(n["variables"]["c"]["normal95"], json::parse("[null, null]"));
}

TEST_F(KvSolveSensitivity, WithoutVaryNothingChanges) {
    const RunResult plain = Run({"--shock", "t2=-10"});
    // With no --vary, the JSON has no "sensitivity" key at all.
    EXPECT_FALSE(json::parse(plain.out).contains("sensitivity"));
    for (const Args& args :
         {Args{"--rule", "montecarlo"}, Args{"--together"}, Args{"--seed", "3"}}) {
        const RunResult r = Run(args);
        // Each sensitivity option given alone is refused, and the message names that option.
        EXPECT_EQ(r.status, kvsolve::ExitUsage) << args[0];
        EXPECT_EQ(r.err, "kvsolve: " + args[0] + ": only with --vary or --vary-data\n");
    }
}

TEST_F(KvSolveSensitivity, WrongOptionsAreUsageErrors) {
    // Each case pairs the arguments with the start of the expected message; the out-of-range case
    // stops at "to" so that its upper limit is not checked.
    const std::pair<Args, std::string> cases[] = {
        {{"--vary", "c=1:2"}, "--vary 'c=1:2': 'c' is not exogenous"},
        {{"--vary", "zz=1:2"}, "--vary 'zz=1:2': unknown variable 'zz'"},
        {{"--vary", "t2=-5:-15"}, "--vary 't2=-5:-15': the low value must be below the high value"},
        {{"--vary", "t2=-150:1"}, "--vary 't2=-150:1': value out of range: -150 (allowed -99 to"},
        {{"--vary", "t2"}, "--vary 't2': expects NAME=LOW:HIGH"},
        {{"--vary", "t2=1"}, "--vary 't2=1': expects a range LOW:HIGH of two numbers, got '1'"},
        {{"--vary", "t2=1:2", "--vary", "t2=3:4"}, "--vary 't2=3:4': 't2' varies twice"},
        {{"--vary-data", "7,1=1:2"},
         "--vary-data '7,1=1:2': cell 7,1 is not an entered cell of the database"},
        {{"--vary", "t2=1:2", "--draws", "5"}, "--draws: only with --rule montecarlo"},
        {{"--vary", "t2=1:2", "--rule", "montecarlo", "--draws", "0x10"},
         "--draws '0x10': a whole number from 1 to 100000 is expected"},
        {{"--vary", "t2=1:2", "--rule", "montecarlo", "--seed", "-1"},
         "--seed '-1': a whole number from 0 to 2147483647 is expected"},
        {{"--vary", "t2=1:2", "--format", "long-csv"}, "--vary: only with --format json"},
        {{"--mark", "a.kvx", "--vary", "t2=1:2"}, "--mark: --vary does not go with --mark"},
    };
    for (const auto& [args, message] : cases) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, kvsolve::ExitUsage) << args[1];
        // rfind(..., 0) == 0 tests that err starts with the prefix, so the message may continue
        // past it.
        EXPECT_EQ(r.err.rfind("kvsolve: " + message, 0), 0u) << r.err;
        // A usage error writes nothing to standard output.
        EXPECT_EQ(r.out, "") << args[1];
    }
}

} // namespace

// The sensitivity part of an experiment file: the settings read back exactly
// (also a shock whose variable the closure made endogenous since), a file
// without them reads as before, and malformed settings are refused with
// their place and reason.
#include "experimentfile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// The second input has no variable and a row and column, so it is a database cell; the other two
// are shocks. The high value -5.0 / 3 has no exact decimal form, so the equality checks below also
// test that numbers are written to full precision. The third input spans -99 to 500, the same
// bounds the beyond_limit case below names.
TEST(SensitivityFile, ReadsBackExactly) {
    kv::TExperiment E;
    kv::TSensitivitySettings s;
    s.Inputs = {{kv::FindVariable("t2"), 0, 0, -15, -5.0 / 3},
                {0, 10, 4, 1, 3},
                {kv::FindVariable("c"), 0, 0, -99, 500}};
    s.Distribution = kv::TDistribution::Triangular;
    s.Together = true;
    s.Rule = kv::TSensitivityRule::MonteCarlo;
    // Draws and Seed are set to the constants kv::MaxDraws and kv::MaxSeed, so the file must carry
    // these values unchanged.
    s.Draws = kv::MaxDraws;
    s.Seed = kv::MaxSeed;
    s.Method = 5;
    E.SetSensitivity(s);
    const std::string text = kv::ExperimentToJson({E.State(), 5, {}}, "WinVELMAR 2.0.0");
    kv::TExperimentFile back;
    std::string error;
    ASSERT_TRUE(kv::ExperimentFromJson(text, back, error)) << error;
    EXPECT_TRUE(back.State == E.State());
    // Writing the read-back file again must give the same text byte for byte.
    EXPECT_EQ(kv::ExperimentToJson(back, "WinVELMAR 2.0.0"), text);
    // A cell input is written with its row, column, low and high and with no "shock" key.
    EXPECT_EQ(nlohmann::json::parse(text)["sensitivity"]["inputs"][1],
              nlohmann::json::parse(R"({"row": 10, "column": 4, "low": 1.0, "high": 3.0})"));

    // Without settings the field is left out and the experiment has none.
    const std::string plain = kv::ExperimentToJson({kv::TExperiment().State(), 0, {}}, "x");
    EXPECT_FALSE(nlohmann::json::parse(plain).contains("sensitivity"));
    ASSERT_TRUE(kv::ExperimentFromJson(plain, back, error)) << error;
    // back still held the settings of the first read, so this also checks that a read replaces an
    // earlier one rather than keeping its fields.
    EXPECT_FALSE(back.State.Sensitivity);
}

// One refused case: Name becomes the test's name, and Error is the exact message the reader must
// give.
struct BadSettings {
    const char* Name;
    std::string Settings; // the "sensitivity" value
    const char* Error;
};

// GoogleTest uses this to print the parameter in failure output, so only the case's name is shown.
void PrintTo(const BadSettings& c, std::ostream* os) {
    *os << c.Name;
}

class BadSensitivityFile : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BadSensitivityFile, IsRefusedWithItsPlaceAndReason) {
    // The format and version fields are the only others in the file, so a refusal can come only
    // from the sensitivity part.
    const std::string text = R"({"format": "WinVELMAR experiment", "version": 1, "sensitivity": )" +
                             GetParam().Settings + "}";
    kv::TExperimentFile file;
    std::string error;
    EXPECT_FALSE(kv::ExperimentFromJson(text, file, error));
    // The message is compared exactly, so a change of wording in the reader must be matched here.
    EXPECT_EQ(error, GetParam().Error);
}

// Well-formed settings with the inputs given and a field added.
std::string Settings(const std::string& inputs, const std::string& more = "") {
    // more must begin with a comma. For example, Settings("", R"(, "points": 3)") gives {"inputs":
    // [], "method": 1, "points": 3}.
    return R"({"inputs": [)" + inputs + R"(], "method": 1)" + more + "}";
}

// Input indexes in the messages count from 1: the twice case reports inputs[2] for the second of
// two equal inputs. The last argument builds each test's name from Name, so each Name must be
// unique and usable as a GoogleTest name.
INSTANTIATE_TEST_SUITE_P(
    Sensitivity, BadSensitivityFile,
    ::testing::Values(
        BadSettings{"not_an_object", "[]", "sensitivity: must be an object"},
        BadSettings{"no_inputs", R"({"method": 1})", "sensitivity.inputs: missing"},
        BadSettings{"unknown_field", Settings("", R"(, "points": 3)"),
                    "sensitivity.points: unknown field"},
        BadSettings{"no_method", R"({"inputs": []})", "sensitivity.method: missing"},
        BadSettings{"unknown_variable", Settings(R"({"shock": "t9", "low": 1, "high": 2})"),
                    "sensitivity.inputs[1].shock: must be the name of a variable, not \"t9\""},
        BadSettings{"shock_and_cell",
                    Settings(R"({"shock": "t2", "row": 1, "column": 1, "low": 1, "high": 2})"),
                    "sensitivity.inputs[1]: an input is a shock or a database cell, not both"},
        BadSettings{"derived_cell", Settings(R"({"row": 7, "column": 1, "low": 1, "high": 2})"),
                    "sensitivity.inputs[1]: row 7, column 1 is not an entered cell of the "
                    "database"},
        BadSettings{"no_high", Settings(R"({"row": 1, "column": 1, "low": 1})"),
                    "sensitivity.inputs[1].high: missing"},
        BadSettings{"empty_range", Settings(R"({"shock": "t2", "low": 2, "high": 2})"),
                    "sensitivity.inputs[1]: the low value must be below the high value"},
        BadSettings{"beyond_limit", Settings(R"({"shock": "t2", "low": -100, "high": 2})"),
                    "sensitivity.inputs[1].low: -100 is outside -99.0 to 500.0"},
        BadSettings{"twice", Settings(R"({"shock": "t2", "low": 1, "high": 2},
                                         {"shock": "t2", "low": 3, "high": 4})"),
                    "sensitivity.inputs[2]: the same input as an earlier one"},
        BadSettings{"distribution", Settings("", R"(, "distribution": "normal")"),
                    "sensitivity.distribution: must be \"uniform\" or \"triangular\", not "
                    "\"normal\""},
        BadSettings{"draws", Settings("", R"(, "draws": 0)"),
                    "sensitivity.draws: must be a whole number from 1 to 100000, not 0"},
        BadSettings{"seed", Settings("", R"(, "seed": 2147483648)"),
                    "sensitivity.seed: must be a whole number from 0 to 2147483647, not "
                    "2147483648"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

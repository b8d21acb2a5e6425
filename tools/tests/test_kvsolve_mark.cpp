// kvsolve --mark on a class's hand-ins: two with every answer right (one
// predicted, one answered after solving), one with two planted wrong
// answers, an unreadable file and a file without an exercise. The correct
// answers are taken from a plain kvsolve run of the same experiment.
#include "experimentfile.h"
#include "kvsolve_fixture.h"

#include <map>

namespace {

namespace fs = std::filesystem;

// Number of the variable with this name, for short question and shock definitions.
kv::Variable V(const char* name) {
    return kv::FindVariable(name);
}

// Holds a folder of hand-ins and three results of the plain run; the hand-ins answer from these
// results and the marks are checked against them.
class KvSolveMark : public KvSolveFixture {
protected:
    void SetUp() override {
        KvSolveFixture::SetUp();
        // The process id keeps the folder apart from those of other test processes that share
        // dir_.
        folder = dir_ / ("mark-" + std::to_string(getpid()));
        fs::create_directories(folder);
        // The experiment solved the plain way: results and contributions.
        const RunResult plain =
            Run({"--method", "2", "--shock", "t2=-10", "--shock", "k1=5", "--decompose"});
        ASSERT_EQ(plain.status, 0) << plain.err;
        const auto doc = nlohmann::json::parse(plain.out);
        exports = doc["results"]["x(11)4"];
        consumption = doc["results"]["c"];
        price = doc["results"]["p(11)"];
        const auto parts = doc["decomposition"]["x(11)4"];
        // For q3, t2's part of x(11)4 must be larger in size than k1's, so "t2" is the right
        // answer and "k1" a wrong one.
        ASSERT_GT(std::fabs(parts["t2"].get<double>()), std::fabs(parts["k1"].get<double>()));
    }
    void TearDown() override {
        // The error_code form ignores a failed removal instead of throwing during TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
        KvSolveFixture::TearDown();
    }

    // The exercise handed out, answered: sign of exports, value of
    // consumption, largest contribution to exports, sign of the price.
    std::string HandIn(const char* name, bool predict, double consumptionAnswer,
                       const char* largest) const {
        kv::TExperiment E;
        E.SetShock(V("t2"), -10);
        E.SetShock(V("k1"), 5);
        kv::TExercise x;
        // The quotes and the comma in the title test quoting in the JSON and csv output.
        x.Title = "Tariff cut, \"week 3\"";
        x.Method = 2;
        // q2 is right within 0.05 of the result: answers off by 0.049 are right and one off by
        // 0.051 is wrong.
        x.Questions = {
            {"q1", "Exports of good 1?", kv::TQuestionKind::Sign, V("x(11)4"), 0},
            {"q2", "Consumption?", kv::TQuestionKind::Value, V("c"), 0.05},
            {"q3", "Why exports?", kv::TQuestionKind::LargestContribution, V("x(11)4"), 0},
            {"q4", "Price of good 1?", kv::TQuestionKind::Sign, V("p(11)"), 0}};
        E.SetExercise(x);
        // Solving before the answers are given marks them as given after the solution; the tests
        // expect 4 predicted for predict and 0 otherwise.
        if (!predict) {
            EXPECT_TRUE(E.Solve(2).success);
        }
        // One TAnswer is filled one field at a time and passed after each change, so fields set
        // for earlier questions stay set.
        kv::TAnswer a;
        a.Sign = exports > 0 ? kv::TSign::Up : kv::TSign::Down;
        E.Answer("q1", a);
        a.Value = consumptionAnswer;
        E.Answer("q2", a);
        a.Var = V(largest);
        E.Answer("q3", a);
        a.Sign = price > 0 ? kv::TSign::Up : kv::TSign::Down;
        E.Answer("q4", a);
        if (predict) {
            EXPECT_TRUE(E.Solve(2).success);
        }
        return Write(name, kv::ExperimentToJson({E.State(), 0, {}}, "test"));
    }
    // Written in binary mode, so the text lands on disk unchanged.
    std::string Write(const char* name, const std::string& text) const {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // All right, unreadable, all right after solving, no exercise, two wrong.
    std::vector<std::string> ClassFiles() const {
        // The order is the one expected[] and the csv check index by: ana right, broken cut short,
        // ben right after solving, plain with no exercise, cy wrong on q2 (off by 0.051) and on q3
        // (k1).
        return {HandIn("ana.kvx", true, consumption + 0.049, "t2"),
                Write("broken.kvx", R"({"format": "WinVELMAR experiment", "vers)"),
                HandIn("ben.kvx", false, consumption - 0.049, "t2"),
                Write("plain.kvx", R"({"format": "WinVELMAR experiment", "version": 1})"),
                HandIn("cy.kvx", true, consumption + 0.051, "k1")};
    }

    fs::path folder;
    double exports = 0;
    double consumption = 0;
    double price = 0;
};

TEST_F(KvSolveMark, ScoresNamedWrongQuestionsAndStatus) {
    const std::vector<std::string> files = ClassFiles();
    std::vector<std::string> args{"--mark"};
    args.insert(args.end(), files.begin(), files.end());
    const RunResult r = Run(args);
    // broken.kvx comes before plain.kvx, so its ExitNoInput is the status.
    EXPECT_EQ(r.status, kvsolve::ExitNoInput); // the unreadable file is the first not marked
    EXPECT_NE(r.err.find("broken.kvx': not a JSON document"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("plain.kvx': not an exercise"), std::string::npos) << r.err;

    const auto doc = nlohmann::json::parse(r.out);
    // Five file documents, then a summary document at index 5.
    ASSERT_EQ(doc.size(), 6u);
    const struct {
        const char* Status;
        int Score;
        int Predicted;
        std::vector<std::string> Wrong;
    } expected[] = {{"marked", 4, 4, {}},
                    {"unreadable", 0, 0, {}},
                    {"marked", 4, 0, {}},
                    {"not_an_exercise", 0, 0, {}},
                    {"marked", 2, 4, {"q2", "q3"}}};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = doc[i];
        EXPECT_EQ(file["file"], files[i]);
        EXPECT_EQ(file["status"], expected[i].Status) << files[i];
        // A file that is not marked only has to carry a non-empty error.
        if (file["status"] != "marked") {
            EXPECT_FALSE(file["error"].get<std::string>().empty());
            continue;
        }
        EXPECT_EQ(file["title"], "Tariff cut, \"week 3\"");
        EXPECT_EQ(file["score"], expected[i].Score) << files[i];
        EXPECT_EQ(file["predicted"], expected[i].Predicted) << files[i];
        std::vector<std::string> wrong;
        for (const auto& q : file["questions"]) {
            if (!q["right"].get<bool>()) {
                wrong.push_back(q["id"]);
            }
            EXPECT_EQ(q["before_solution"], expected[i].Predicted > 0);
        }
        EXPECT_EQ(wrong, expected[i].Wrong) << files[i];
        // The correct answers are those of the plain run.
        const auto& q = file["questions"];
        EXPECT_EQ(q[0]["correct"], exports > 0 ? "up" : "down");
        // The correct value is exactly the plain run's consumption, with no tolerance.
        EXPECT_EQ(q[1]["correct"], consumption);
        EXPECT_EQ(q[1]["value"], consumption);
        EXPECT_EQ(q[2]["correct"], "t2");
        EXPECT_EQ(q[3]["value"], price);
    }
    // The answer is recorded as given, not as the value it was checked against.
    EXPECT_EQ(doc[2]["questions"][1]["answer"], consumption - 0.049);
    EXPECT_EQ(doc[4]["questions"][2]["answer"], "k1");
    const auto summary = doc[5]["summary"];
    ASSERT_EQ(summary.size(), 4u);
    // q1 and q4 are right in all three marked files; q2 and q3 only in two, since cy is wrong on
    // both.
    const int right[] = {3, 2, 2, 3};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(summary[k]["question"], "q" + std::to_string(k + 1));
        EXPECT_EQ(summary[k]["right"], right[k]);
        EXPECT_EQ(summary[k]["files"], 3);
    }

    // Every file marked: status 0.
    EXPECT_EQ(Run({"--mark", files[0], files[2], files[4]}).status, kvsolve::ExitOk);
}

TEST_F(KvSolveMark, CsvReadsBackWithPythonsCsvModule) {
    const std::vector<std::string> files = ClassFiles();
    std::vector<std::string> args{"--format", "csv", "--mark"};
    args.insert(args.end(), files.begin(), files.end());
    const RunResult csv = Run(args);
    EXPECT_EQ(csv.status, kvsolve::ExitNoInput);
    // Dropping the first two arguments, "--format" and "csv", gives a JSON run of the same files
    // to check the rows against.
    args.erase(args.begin(), args.begin() + 2);
    const auto json = nlohmann::json::parse(Run(args).out);

    const Table rows = ReadWithPython(csv.out, ',', dir_);
    // 1 header, 3 marked files times 4 questions, 2 rows for unmarked files, a blank line, a
    // summary header and 4 summary rows: 21.
    ASSERT_EQ(rows.size(), 1u + 3 * 4 + 2 + 1 + 1 + 4);
    const std::vector<std::string> header{
        "file",    "status", "title", "question",        "kind",  "variable",  "answer",
        "correct", "value",  "right", "before_solution", "score", "predicted", "error"};
    EXPECT_EQ(rows[0], header);
    std::map<std::string, int> wrong; // per file
    std::size_t r = 1;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = json[i];
        if (file["status"] != "marked") {
            ASSERT_EQ(rows[r].size(), header.size());
            EXPECT_EQ(rows[r][0], files[i]);
            EXPECT_EQ(rows[r][1], file["status"]);
            EXPECT_EQ(rows[r][13], file["error"]);
            ++r;
            continue;
        }
        for (const auto& q : file["questions"]) {
            const auto& row = rows[r++];
            ASSERT_EQ(row.size(), header.size());
            EXPECT_EQ(row[0], files[i]);
            EXPECT_EQ(row[2], file["title"]);
            EXPECT_EQ(row[3], q["id"]);
            EXPECT_EQ(std::stod(row[8]), q["value"].get<double>()); // to the last bit
            EXPECT_EQ(row[9], q["right"].get<bool>() ? "true" : "false");
            EXPECT_EQ(row[11], std::to_string(file["score"].get<int>()));
            // Counts the wrong answers of each file, keyed by its path.
            wrong[row[0]] += row[9] == "false" ? 1 : 0;
            if (q["kind"] == "value") {
                EXPECT_EQ(std::stod(row[6]), q["answer"].get<double>());
            }
        }
    }
    EXPECT_EQ(wrong[files[4]], 2);
    EXPECT_EQ(wrong[files[0]] + wrong[files[2]], 0);
    // The blank line reads back as a row with no fields.
    EXPECT_TRUE(rows[r++].empty()); // the blank line before the summary
    EXPECT_EQ(rows[r++], (std::vector<std::string>{"question", "right", "files"}));
    EXPECT_EQ(rows[r], (std::vector<std::string>{"q1", "3", "3"}));
    EXPECT_EQ(rows[r + 1], (std::vector<std::string>{"q2", "2", "3"}));
}

TEST_F(KvSolveMark, OtherOptionsAndFormatsAreRefused) {
    // The answers do not matter here; the file only has to exist.
    const std::string file = HandIn("ana.kvx", true, 0, "t2");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--mark", file, "--shock", "t2=-5"},
          std::vector<std::string>{"--method", "3", "--mark", file},
          std::vector<std::string>{"--mark", file, "--format", "text"},
          std::vector<std::string>{"--mark"}}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, kvsolve::ExitUsage) << args.back();
        EXPECT_TRUE(r.out.empty());
        // stderr begins with the program's prefix, and nothing goes to stdout.
        EXPECT_EQ(r.err.rfind("kvsolve: ", 0), 0u) << r.err;
    }
}

} // namespace

// kvsolve and experiment files: --save writes a file the window opens, with
// the new solution added; --experiment solves a file's experiment (changed by
// the other options) and solves each stored solution again from its own
// inputs; several files give one JSON document each, in a list.
#include "experimentfile.h"
#include "kvsolve_fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Adds helpers that name files inside the fixture's dir_ and read saved experiment files back, so
// a test can check the saved bytes or the parsed store itself rather than only kvsolve's output.
class KvSolveExperiment : public KvSolveFixture {
protected:
    // Path of name inside dir_; the tests reuse fixed names, so several remove the file first so
    // that nothing left from an earlier run is counted.
    std::string File(const char* name) const { return (dir_ / name).string(); }

    // Reads the whole file as raw bytes, so comparing two reads shows any change at all; a file
    // that cannot be opened gives an empty string.
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Parses a file with the library's reader; a failed read is recorded as a non-fatal failure
    // with the reader's message, and the partly filled file is still returned, so callers follow
    // with ASSERTs on its counts.
    static kv::TExperimentFile Read(const std::string& path) {
        kv::TExperimentFile file;
        std::string error;
        EXPECT_TRUE(kv::ReadExperimentFile(path, file, error)) << error;
        return file;
    }
};

TEST_F(KvSolveExperiment, SixSolutionsSavedOneByOneAreReproducedFromTheFile) {
    const std::string path = File("lesson.kvx");
    // Removing the file first makes the first --save create it, so the count of six below holds
    // only this test's solutions.
    fs::remove(path);
    // The data edit, both swaps and the title J are given only here; the later runs add shocks
    // only, so these inputs must still be found in the sixth solution.
    RunResult r = Run({"--data", "1,1=11", "--swap", "cpi:phi", "--swap", "l:f(31)", "--shock",
                       "t2=-10", "--method", "1", "--title", "J", "--save", path});
    ASSERT_EQ(r.status, kvsolve::ExitOk) << r.err;
    // Each further call takes the file's experiment, shocks one more
    // variable, and adds a solution by another method.
    const char* more[][2] = {
        {"k1=2", "2"}, {"k2=1", "3"}, {"t1=3", "4"}, {"p*(12)=1", "5"}, {"f(11)4=1", "9"}};
    // Each run reads and rewrites the same path, so the runs must go in order; by the last one t2,
    // k1, k2, t1, p*(12) and f(11)4 are all shocked.
    for (const auto& [shock, method] : more) {
        r = Run({"--experiment", path, "--shock", shock, "--method", method, "--save", path});
        ASSERT_EQ(r.status, kvsolve::ExitOk) << r.err;
    }
    const kv::TExperimentFile file = Read(path);
    const kv::TSolutionStore& store = file.State.Solutions;
    // One first save plus five in the loop makes six; Items counts from 1, not 0.
    ASSERT_EQ(store.Count, 6);
    EXPECT_EQ(store.Items(1).Soltitle, "J");
    EXPECT_EQ(store.Items(2).Soltitle, "Sim 2"); // the file's next title
    EXPECT_EQ(store.Items(6).Method, 4);         // method 9 runs method 4
    // The edit setting row 1, column 1 to 11, given only to the first run, is still among the
    // sixth solution's inputs, so --experiment carries the file's data edits forward.
    EXPECT_EQ(store.Items(6).Inputs.DataEdits, (std::vector<kv::TDataEdit>{{1, 1, 11.0}}));
    // Expected for the last solution, the one saved with method 9.
    EXPECT_TRUE(store.Items(6).Decomposition);

    // With no other option, the run only solves the file again; one file gives one JSON object,
    // not a list.
    r = Run({"--experiment", path});
    ASSERT_EQ(r.status, kvsolve::ExitOk) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["file"], path);
    ASSERT_EQ(doc["stored_solutions"].size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        const json& stored = doc["stored_solutions"][k - 1];
        EXPECT_EQ(stored["title"], store.Items(k).Soltitle);
        // Reproduction is exact: the largest difference is compared with 0.0 and c with the stored
        // value by EXPECT_EQ, with no tolerance.
        EXPECT_TRUE(stored["reproduced"].get<bool>()) << k;
        EXPECT_EQ(stored["largest_difference"], 0.0);
        EXPECT_EQ(stored["results"]["c"], store.Items(k).SolValue(kv::FindVariable("c")));
    }
    // The six are stored: a seventh cannot be, and the file stays as it is.
    const std::string before = [&path] {
        // Text before the refused save, compared with the text after it.
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    r = Run({"--experiment", path, "--save", path});
    // A full store is reported as a usage error, not a save error, and the message quotes the
    // count 6.
    EXPECT_EQ(r.status, kvsolve::ExitUsage);
    EXPECT_NE(r.err.find("holds 6 solutions already"), std::string::npos) << r.err;
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

TEST_F(KvSolveExperiment, SeveralFilesGiveAListAndTheFirstFailuresStatus) {
    const std::string good = File("good.kvx");
    const std::string singular = File("singular.kvx");
    const std::string bad = File("bad.kvx");
    // good is an ordinary saved experiment; singular is written by hand with 13 exogenous names, a
    // closure the run reports as singular; bad claims format version 7.
    ASSERT_EQ(Run({"--shock", "t2=-10", "--save", good}).status, kvsolve::ExitOk);
    {
        // The braces close out at the end of the block, so its text is flushed before kvsolve
        // reads it; the temporary stream for bad closes at the end of its own statement.
        std::ofstream out(singular);
        out << R"j({"format": "WinVELMAR experiment", "version": 1,
            "exogenous": ["p*(12)", "p*(22)", "t1", "t2", "k1", "k2", "f(31)", "v1",
                          "x(21)4", "cR", "f(11)4", "f(21)4", "x(11)3"]})j";
        std::ofstream(bad) << R"({"format": "WinVELMAR experiment", "version": 7})";
    }
    // --method 2 applies to every file, and the documents come back in the order the files were
    // given.
    const RunResult r =
        Run({"--experiment", good, "--experiment", singular, "--experiment", bad, "--method", "2"});
    // The status is the first failure in file order: good is ok, singular gives ExitSingular, and
    // bad's ExitNoInput comes later, so ExitSingular is returned.
    EXPECT_EQ(r.status, kvsolve::ExitSingular);
    const json docs = json::parse(r.out);
    ASSERT_TRUE(docs.is_array());
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[0]["status"], "ok");
    EXPECT_EQ(docs[0]["file"], good);
    EXPECT_EQ(docs[0]["method"], 2);
    EXPECT_EQ(docs[1]["status"], "singular");
    EXPECT_EQ(docs[2]["status"], "unreadable");
    // The reason names the field and both versions: 7 as found and 1 as read.
    EXPECT_EQ(docs[2]["error"],
              "version: written by a newer WinVELMAR (format version 7); this version reads "
              "format version 1");
    // The same reason also goes to stderr, after the option and the quoted path.
    EXPECT_NE(r.err.find("kvsolve: --experiment '" + bad + "': version: written by a newer"),
              std::string::npos)
        << r.err;

    // Alone, the unreadable file gives ExitNoInput, the status that the earlier singular file took
    // precedence over in the list above.
    EXPECT_EQ(Run({"--experiment", bad}).status, kvsolve::ExitNoInput);
}

TEST_F(KvSolveExperiment, UsageAndSaveErrors) {
    const std::string good = File("usage.kvx");
    // The file each case gives as --experiment; it is compared byte for byte after all the cases
    // to show that no refused run wrote to it.
    ASSERT_EQ(Run({"--save", good}).status, kvsolve::ExitOk);
    // Each case gives the arguments, the expected exit status and the text stderr must begin with.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"--experiment", good, "--experiment", good, "--format", "long-csv"},
         kvsolve::ExitUsage,
         "kvsolve: --experiment: several experiment files need --format json"},
        {{"--experiment", good, "--experiment", good, "--save", good},
         kvsolve::ExitUsage,
         "kvsolve: --save '" + good + "': one experiment is saved at a time, not 2"},
        {{"--experiment", good, "--shock", "c=1"},
         kvsolve::ExitUsage,
         "kvsolve: --shock 'c=1': 'c' is not exogenous"},
        {{"--save", (dir_ / "no" / "such.kvx").string()},
         kvsolve::ExitCannotSave,
         "kvsolve: --save '" + (dir_ / "no" / "such.kvx").string() +
             "': No such file or directory"},
        {{"--save", File("pipe.kvx")},
         kvsolve::ExitCannotSave,
         "kvsolve: --save '" + File("pipe.kvx") + "': a pipe, not a regular file"},
        {{"--save", File("hard.kvx")},
         kvsolve::ExitCannotSave,
         "kvsolve: --save '" + File("hard.kvx") + "': the file has 1 other name (hard links)"},
        // The check file is rewritten at every step: never a file the run
        // reads or saves, however it is named.
        {{"--experiment", good, "--tem", (dir_ / "." / "usage.kvx").string()},
         kvsolve::ExitUsage,
         "kvsolve: --tem '" + (dir_ / "." / "usage.kvx").string() +
             "': the same file as --experiment '" + good + "'"},
        {{"--save", File("new.kvx"), "--tem", File("new.kvx")},
         kvsolve::ExitUsage,
         "kvsolve: --tem '" + File("new.kvx") + "': the same file as --save"},
    };
    // The targets the save cases refuse: a named pipe, a file with a second hard link, and
    // new.kvx, removed so that its absence afterwards shows that the refused run created nothing.
    fs::remove(File("pipe.kvx"));
    // mkfifo returns 0 on success; 0600 gives read and write to the owner only.
    ASSERT_EQ(mkfifo(File("pipe.kvx").c_str(), 0600), 0);
    fs::remove(File("hard.kvx"));
    fs::remove(File("hard2.kvx"));
    ASSERT_EQ(Run({"--save", File("hard.kvx")}).status, kvsolve::ExitOk);
    // After this the file has two names, which is the "1 other name" the case expects.
    fs::create_hard_link(File("hard.kvx"), File("hard2.kvx"));
    fs::remove(File("new.kvx"));
    const std::string before = Text(good);
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        // rfind(message, 0) is 0 only when err begins with message, so text after it is allowed.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    }
    // Every refused target is as it was: the same bytes, still a FIFO, the two names still one
    // file, and new.kvx never made.
    EXPECT_EQ(Text(good), before);
    EXPECT_EQ(fs::status(File("pipe.kvx")).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::equivalent(File("hard.kvx"), File("hard2.kvx")));
    EXPECT_FALSE(fs::exists(File("new.kvx")));
}

// A file that cannot be read has its document, status "unreadable", whatever
// bytes the reason quotes from it, and the other files' results stay.
TEST_F(KvSolveExperiment, UnreadableFileHasItsDocumentBesideTheOthers) {
    const std::string good = File("readable.kvx");
    ASSERT_EQ(Run({"--save", good}).status, kvsolve::ExitOk);
    const std::string bad = File("not-utf8.kvx");
    // The 0xff byte makes the file neither valid UTF-8 nor valid JSON; json::parse of the output
    // below shows that the error still comes out as valid JSON.
    std::ofstream(bad, std::ios::binary) << "{\"format\": \"x\", \xff}";

    const RunResult one = Run({"--experiment", bad});
    EXPECT_EQ(one.status, kvsolve::ExitNoInput);
    const json doc = json::parse(one.out);
    EXPECT_EQ(doc["status"], "unreadable");
    // The byte is quoted in escaped form, backslash x f f, after the text read before it.
    EXPECT_NE(doc["error"].get<std::string>().find("last read: '\"x\", \\xff'"), std::string::npos)
        << doc["error"];

    // The unreadable file comes first; its failure must not stop the second file from being solved
    // with the t2 shock.
    const RunResult two = Run({"--experiment", bad, "--experiment", good, "--shock", "t2=-10"});
    // The status is the failure's, even though a success follows it.
    EXPECT_EQ(two.status, kvsolve::ExitNoInput);
    const json docs = json::parse(two.out);
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0]["status"], "unreadable");
    EXPECT_EQ(docs[1]["status"], "ok");
    // With t2 lowered by 10, the good file's p(22) result is below zero.
    EXPECT_LT(docs[1]["results"]["p(22)"].get<double>(), 0);
}

// A title as long as a file takes is saved and read back; a longer one is
// refused on the command line (see the status cases) as in the file.
TEST_F(KvSolveExperiment, LongestTitleIsSavedAndReadBack) {
    const std::string path = File("long-title.kvx");
    // MaxSolutionTitleBytes ASCII characters, one byte each, fill the limit exactly.
    const std::string title(kv::MaxSolutionTitleBytes, 'T');
    ASSERT_EQ(Run({"--title", title, "--save", path}).status, kvsolve::ExitOk);
    const RunResult r = Run({"--experiment", path});
    ASSERT_EQ(r.status, kvsolve::ExitOk) << r.err;
    // The title comes back whole as the first stored solution's, so nothing was cut at the limit.
    EXPECT_EQ(json::parse(r.out)["stored_solutions"][0]["title"], title);
}

// --compare: each other stored solution's differences from the base, as
// subtracted here from the results the file stores.
TEST_F(KvSolveExperiment, CompareGivesEachSolutionsDifferencesFromTheBase) {
    const std::string path = File("compare.kvx");
    // Removing the file first leaves exactly the three solutions A, B and C.
    fs::remove(path);
    ASSERT_EQ(Run({"--shock", "t2=-10", "--method", "1", "--title", "A", "--save", path}).status,
              kvsolve::ExitOk);
    // B and C each start from the file's experiment: B keeps t2=-10 and changes only the method,
    // and C keeps t2=-10 and adds t1=3.
    ASSERT_EQ(Run({"--experiment", path, "--method", "5", "--title", "B", "--save", path}).status,
              kvsolve::ExitOk);
    ASSERT_EQ(Run({"--experiment", path, "--shock", "t1=3", "--title", "C", "--save", path}).status,
              kvsolve::ExitOk);
    // The stored values, read directly, are the reference that the --compare output is checked
    // against.
    const kv::TSolutionStore& S = Read(path).State.Solutions;
    ASSERT_EQ(S.Count, 3);

    const RunResult r = Run({"--experiment", path, "--compare", "A"});
    ASSERT_EQ(r.status, kvsolve::ExitOk) << r.err;
    // The base is chosen by its title, A, and reported both by title and by its position, 1.
    const json d = json::parse(r.out)["differences"];
    EXPECT_EQ(d["base"], "A");
    EXPECT_EQ(d["base_solution"], 1);
    // The base is left out: three stored solutions give two entries, B and C, in store order.
    ASSERT_EQ(d["solutions"].size(), 2u);
    EXPECT_EQ(d["solutions"][0]["title"], "B");
    EXPECT_EQ(d["solutions"][1]["title"], "C");
    const kv::TSolution& a = S.Items(1);
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        const std::string name = kv::VarName(v);
        for (int k : {2, 3}) {
            const json& s = d["solutions"][k - 2];
            const double value = S.Items(k).SolValue(v);
            // points is plain subtraction: with B at 2.0 and A at 1.5 for a variable, points is
            // 0.5.
            EXPECT_DOUBLE_EQ(s["points"][name].get<double>(), value - a.SolValue(v)) << name;
            // delB is a change in $US, not a percentage: its per cent is its
            // difference too.
            const double percent = name == "delB"
                                       ? value - a.SolValue(v)
                                       : 100 * (value - a.SolValue(v)) / (100 + a.SolValue(v));
            EXPECT_NEAR(s["percent"][name].get<double>(), percent, 1e-12) << name;
        }
        // C's difference is B's and C's from B: the differences add up.
        EXPECT_NEAR(d["solutions"][1]["points"][name].get<double>(),
                    d["solutions"][0]["points"][name].get<double>() +
                        (S.Items(3).SolValue(v) - S.Items(2).SolValue(v)),
                    1e-12)
            << name;
    }
    // Only the shock added in C: t1 differs from A by 3 points.
    EXPECT_NEAR(d["solutions"][1]["points"]["t1"].get<double>(), 3.0, 1e-9);
    // B differs from A only in its method, so t2, shocked in both, has the same result.
    EXPECT_NEAR(d["solutions"][0]["points"]["t2"].get<double>(), 0.0, 1e-9);

    // Refused uses of --compare; all of them give ExitUsage, each with the text stderr must begin
    // with.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--experiment", path, "--compare", "Z"},
         "kvsolve: --compare 'Z' in '" + path +
             "': no stored solution is titled \"Z\" (the file holds \"A\", \"B\", \"C\")"},
        {{"--compare", "A"}, "kvsolve: --compare: compares the stored solutions of an experiment"},
        {{"--experiment", path, "--compare", "A", "--format", "long-csv"},
         "kvsolve: --compare: only with --format json"},
    };
    for (const Case& c : cases) {
        const RunResult bad = Run(c.args);
        EXPECT_EQ(bad.status, kvsolve::ExitUsage) << c.message;
        // Only the beginning of stderr is checked, so text after the message is allowed.
        EXPECT_EQ(bad.err.rfind(c.message, 0), 0u) << bad.err;
    }
}

} // namespace

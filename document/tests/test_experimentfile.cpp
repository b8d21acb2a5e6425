// The experiment file: a rich experiment reads back bit for bit, hostile
// files are refused with the place and the reason, and a failed write leaves
// the old file whole.
#include "experimentfile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, named after the test and the process id so that
// parallel runs do not collide. TearDown removes it through an error_code, so a removal failure
// never throws.
class ExperimentFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("kvdocument_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Returns the 1-based position of a variable in the closure's exogenous list, or 0 when the
    // variable is not among the NumExo exogenous ones.
    static int Place(const kv::TExperiment& E, const char* name) {
        const kv::Variable v = kv::FindVariable(name);
        for (int j = 1; j <= kv::NumExo; ++j) {
            if (E.Closure.ExoList(j) == v) {
                return j;
            }
        }
        return 0;
    }
    // Exchanges an endogenous variable with an exogenous one, finding the first by its endogenous
    // position and the second by Place.
    static void Swap(kv::TExperiment& E, const char* endo, const char* exo) {
        E.Exchange(E.Closure.EndoPos(kv::FindVariable(endo)), Place(E, exo));
    }

    // A changed database, two exchanges, shocks, and six solutions by all
    // five methods, the last one after a further shock.
    kv::TExperiment Rich() {
        kv::TExperiment E;
        // Points the solve options' CheckFile into the test's folder, so whatever is written there
        // is removed with the folder.
        E.SolveOptions.CheckFile = (dir / "TEM").string();
        E.SetDataCell(1, 1, 11.25);
        E.SetDataCell(10, 1, 0.5);
        E.RebuildTableau();
        Swap(E, "cpi", "phi");
        Swap(E, "l", "f(31)");
        E.SetShock(kv::FindVariable("t2"), -10);
        E.SetShock(kv::FindVariable("k1"), 3.3);
        // Five solutions titled M1 to M5, one for each method. With the solve after the extra
        // shock that makes six, the most a file may store, as the seven-solution case shows.
        for (int method : {1, 2, 3, 4, 5}) {
            E.SetTitle("M" + std::to_string(method));
            EXPECT_TRUE(E.Solve(method).success);
        }
        E.SetShock(kv::FindVariable("t1"), 0.1);
        // The sixth solution records method 4, not 7, as RichExperimentReadsBackBitForBit checks.
        EXPECT_TRUE(E.Solve(7).success); // runs method 4
        E.SetTitle("Next");
        // The next solve's method is written as the top-level "method" field, apart from the
        // methods the stored solutions record.
        E.SetMethod(3); // the next solve's method
        return E;
    }

    // Reads in binary so that the comparisons see the exact bytes on disk.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(ExperimentFile, RichExperimentReadsBackBitForBit) {
    const kv::TExperiment E = Rich();
    kv::TExperimentFile file{E.State(), 6, {}};
    const std::string text = kv::ExperimentToJson(file, "WinVELMAR 2.0.0");

    kv::TExperimentFile back;
    std::string error;
    ASSERT_TRUE(kv::ExperimentFromJson(text, back, error)) << error;
    EXPECT_TRUE(back.State == E.State());
    EXPECT_EQ(back.Page, 6);
    EXPECT_EQ(back.State.Solutions.Items(6).Method, 4);
    ASSERT_TRUE(back.State.Solutions.Items(6).Decomposition);
    // Bit for bit, signs of zero included: the second writing is the first.
    EXPECT_EQ(kv::ExperimentToJson(back, "WinVELMAR 2.0.0"), text);

    // The document names what it holds in words a reader can check.
    const auto doc = nlohmann::json::parse(text);
    EXPECT_EQ(doc["format"], "WinVELMAR experiment");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["program"], "WinVELMAR 2.0.0");
    EXPECT_EQ(doc["shocks"]["t2"], E.ShockVec(kv::FindVariable("t2")));
    EXPECT_EQ(doc["method"], 3);
    EXPECT_EQ(back.State.Method, 3);
    EXPECT_EQ(doc["solutions"].size(), 6u);
    // The first solution carries the database as a list of changed cells, and the cell set at row
    // 1, column 1 comes first with 11.25.
    EXPECT_EQ(doc["solutions"][0]["database"][0]["value"], 11.25);
    EXPECT_EQ(doc["solutions"][0]["decomposition"]["c"].size(), 13u);
}

// Reading a file that gives only one database cell and one shock must give the default experiment
// with those two applied. Its updated database equals the base database, since the file gives
// none.
TEST_F(ExperimentFile, MinimalHandWrittenExerciseTakesDefaultsForTheRest) {
    kv::TExperimentFile file;
    std::string error;
    ASSERT_TRUE(kv::ExperimentFromJson(R"({"format": "WinVELMAR experiment", "version": 1,
        "database": [{"row": 1, "column": 1, "value": 12}], "shocks": {"t2": -10}})",
                                       file, error))
        << error;
    kv::TExperiment expected;
    expected.SetDataCell(1, 1, 12);
    expected.SetShock(kv::FindVariable("t2"), -10);
    expected.NewData = expected.BaseData;
    EXPECT_TRUE(file.State == expected.State());
}

struct HostileCase {
    const char* name;
    std::string text;
    const char* error; // the start of the message
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// The field is put after the format and version members, so it must be non-empty for the JSON to
// close well.
std::string WithField(const std::string& field) {
    return R"({"format": "WinVELMAR experiment", "version": 1, )" + field + "}";
}

// Builds 10 MiB (10 << 20 = 10485760 bytes) of pseudo-random bytes. They come from the top byte of
// a linear congruential generator with a fixed seed, so the case is the same on every run.
std::string Garbage() {
    std::string text(10u << 20, '\0');
    unsigned x = 12345;
    for (char& ch : text) {
        x = x * 1103515245u + 12345u;
        ch = static_cast<char>(x >> 24);
    }
    return text;
}

// Whether text says something in words of the program (a marked text), not
// only the file's own texts and numbers.
bool HasMarkedText(const kv::TText& text) {
    if (text.Kind() == kv::TText::TKind::Marked && !text.Source().empty()) {
        return true;
    }
    const auto& args = text.Args();
    return std::any_of(args.begin(), args.end(), HasMarkedText);
}

class Hostile : public ExperimentFile, public ::testing::WithParamInterface<HostileCase> {};

// The page and title are set beforehand so that a refusal can be shown to leave the file
// untouched.
TEST_P(Hostile, IsRefusedWithItsPlaceAndReasonAndChangesNothing) {
    kv::TExperimentFile file;
    file.Page = 3;
    file.State.Title = "kept";
    std::string error;
    EXPECT_FALSE(kv::ExperimentFromJson(GetParam().text, file, error));
    EXPECT_EQ(error.substr(0, std::string(GetParam().error).size()), GetParam().error) << error;
    EXPECT_EQ(file.Page, 3);
    EXPECT_EQ(file.State.Title, "kept");
    // A message shows the file's bytes only as text a terminal or a JSON
    // document takes.
    std::size_t bad = 0;
    EXPECT_TRUE(kv::ValidUtf8(error, bad)) << error;
    EXPECT_FALSE(kv::HasControlCharacter(error)) << error;
    // The same reason as a text of the model, which the window says in the
    // student's language: in English, the message itself.
    kv::TText reason;
    // The overload taking a TText must refuse the same text, and its English rendering must equal
    // the string message word for word.
    EXPECT_FALSE(kv::ExperimentFromJson(GetParam().text, file, reason));
    EXPECT_EQ(reason.English(), error);
    EXPECT_TRUE(HasMarkedText(reason)) << error;
}

// Byte and column counts are 1-based. In the truncated case the text is 53 bytes long, so column
// 54 is just past its end. With "page": 1 the document ends at byte 59, so the NUL is byte 60. A
// top-level title is limited to 8 characters, a solution title to 1000 bytes. A closure needs
// exactly 13 distinct exogenous variables, database rows run from 1 to 11 with row 7 not entered,
// and pages from 0 to 7.
INSTANTIATE_TEST_SUITE_P(
    Files, Hostile,
    ::testing::Values(
        HostileCase{"empty", "  \n", "the file is empty"},
        HostileCase{"truncated", R"({"format": "WinVELMAR experiment", "version": 1, "sho)",
                    "not a JSON document (line 1, column 54"},
        HostileCase{"garbage", Garbage(), "not a JSON document"},
        HostileCase{"not_an_object", "[1, 2]", "not a WinVELMAR experiment (the file holds a list"},
        HostileCase{"other_format", R"({"format": "spreadsheet", "version": 1})",
                    "format: not a WinVELMAR experiment"},
        HostileCase{"newer_version", R"({"format": "WinVELMAR experiment", "version": 2})",
                    "version: written by a newer WinVELMAR (format version 2)"},
        HostileCase{"version_as_text", R"({"format": "WinVELMAR experiment", "version": "1"})",
                    "version: must be a whole number, not text"},
        HostileCase{"unknown_field", WithField(R"("shock": {})"), "shock: unknown field"},
        HostileCase{"nan_as_text", WithField(R"("shocks": {"t2": "NaN"})"),
                    "shocks.t2: must be a number, not text"},
        HostileCase{"huge_number", WithField(R"("shocks": {"t2": 1e999})"),
                    "not a readable JSON document (number overflow"},
        HostileCase{"shock_out_of_range", WithField(R"("shocks": {"t2": -150})"),
                    "shocks.t2: -150 is outside -99 to 500"},
        HostileCase{"unknown_variable", WithField(R"("shocks": {"t9": 1})"),
                    "shocks.t9: unknown variable \"t9\""},
        HostileCase{"shock_of_an_endogenous", WithField(R"("shocks": {"c": 1})"),
                    "shocks.c: \"c\" is endogenous in this closure"},
        HostileCase{"cell_out_of_range",
                    WithField(R"("database": [{"row": 12, "column": 1, "value": 1}])"),
                    "database[1].row: 12 is outside 1 to 11"},
        HostileCase{"derived_cell",
                    WithField(R"("database": [{"row": 7, "column": 1, "value": 1}])"),
                    "database[1]: row 7, column 1 is not an entered cell"},
        HostileCase{"cell_value_out_of_range",
                    WithField(R"("database": [{"row": 1, "column": 1, "value": 501}])"),
                    "database[1].value: 501 is outside -100 to 500"},
        HostileCase{"fraction_as_row",
                    WithField(R"("database": [{"row": 1.5, "column": 1, "value": 1}])"),
                    "database[1].row: must be a whole number, not a fraction"},
        HostileCase{"undefined_coefficients",
                    WithField(R"("database": [{"row": 1, "column": 1, "value": 0},
                                              {"row": 3, "column": 1, "value": 0}])"),
                    "database: the database makes coefficients of the model undefined"},
        HostileCase{"twelve_exogenous",
                    WithField(R"j("exogenous": ["p*(12)", "p*(22)", "t1", "t2", "k1", "k2",
                               "f(31)", "v1", "x(21)4", "cR", "f(11)4", "f(21)4"])j"),
                    "exogenous: a closure has 13 exogenous variables, not 12"},
        HostileCase{"exogenous_twice",
                    WithField(R"j("exogenous": ["p*(12)", "p*(22)", "t1", "t2", "k1", "k2",
                               "f(31)", "v1", "x(21)4", "cR", "f(11)4", "f(21)4", "t1"])j"),
                    "exogenous[13]: \"t1\" is listed twice"},
        HostileCase{"seven_solutions", WithField(R"("solutions": [{}, {}, {}, {}, {}, {}, {}])"),
                    "solutions: at most 6 solutions are stored, not 7"},
        HostileCase{"result_missing",
                    WithField(R"j("solutions": [{"title": "A", "method": 1, "results": {},
                               "exogenous": ["p*(12)", "p*(22)", "t1", "t2", "k1", "k2",
                               "f(31)", "v1", "x(21)4", "cR", "f(11)4", "f(21)4", "phi"]}])j"),
                    "solutions[1].results.x(11)3: missing"},
        HostileCase{"method_out_of_range", WithField(R"("solutions": [{"title": "A", "method": 6,
                               "exogenous": [], "results": {}}])"),
                    "solutions[1].method: 6 is outside 1 to 5"},
        HostileCase{"next_method_out_of_range", WithField(R"("method": 0)"),
                    "method: 0 is outside 1 to 5"},
        HostileCase{"updated_data_short", WithField(R"("updated_database": [[1, 2, 3]])"),
                    "updated_database: must have 11 rows, not 1"},
        HostileCase{"long_title", WithField(R"("title": "123456789")"),
                    "title: a title has at most 8 characters"},
        HostileCase{"page_out_of_range", WithField(R"("page": 8)"), "page: 8 is outside 0 to 7"},
        HostileCase{"not_utf8", "{\"format\": \"x\", \xff}",
                    "not a JSON document (line 1, column 17: syntax error while parsing object "
                    "key - invalid literal; last read: '\"x\", \\xff'"},
        HostileCase{"field_twice", WithField(R"("title": "A", "page": 1, "title": "B")"),
                    "title: given twice"},
        HostileCase{"nested_field_twice",
                    WithField(R"("solutions": [{"title": "A"}, {"title": "A", "method": 1,
                               "method": 2}])"),
                    "solutions[2].method: given twice"},
        HostileCase{"nul_after_the_document",
                    WithField(R"("page": 1)") + std::string(1, '\0') + "x",
                    "not a JSON document (byte 60 is a NUL byte)"},
        HostileCase{"control_character_in_title", WithField(R"("title": "a\tb")"),
                    "title: 'a\\x09b' holds a control character"},
        HostileCase{"control_character_in_a_solution_title",
                    WithField(R"("solutions": [{"title": "A\u0007", "method": 1,
                               "exogenous": [], "results": {}}])"),
                    "solutions[1].title: 'A\\x07' holds a control character"},
        HostileCase{"control_character_in_a_field_name", WithField(R"("a\u0001": 1)"),
                    "a\\x01: unknown field"},
        HostileCase{"solution_title_too_long",
                    WithField(R"("solutions": [{"title": ")" + std::string(1001, 'a') +
                              R"(", "method": 1, "exogenous": [], "results": {}}])"),
                    "solutions[1].title: longer than 1000 bytes"},
        HostileCase{"huge_integer", WithField(R"("solutions_made": 18446744073709551615)"),
                    "solutions_made: 18446744073709551615 is outside 0 to 1000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the round trip through a real file with WriteFileAtomically and ReadExperimentFile. A
// missing file reports the system's message for the error. resize_file pads the file with zero
// bytes, yet the reason reported is its size, one byte over MaxExperimentFileSize.
TEST_F(ExperimentFile, ReadsFilesAndRefusesOnesTooLargeToBeAnExperiment) {
    const kv::TExperiment E = Rich();
    const std::string text = kv::ExperimentToJson({E.State(), 0, {}}, "test");
    std::string error;
    ASSERT_TRUE(kv::WriteFileAtomically((dir / "a.kvx").string(), text, error)) << error;
    EXPECT_EQ(Read(dir / "a.kvx"), text);
    kv::TExperimentFile back;
    ASSERT_TRUE(kv::ReadExperimentFile((dir / "a.kvx").string(), back, error)) << error;
    EXPECT_TRUE(back.State == E.State());

    EXPECT_FALSE(kv::ReadExperimentFile((dir / "missing.kvx").string(), back, error));
    EXPECT_EQ(error, "No such file or directory");
    fs::resize_file(dir / "a.kvx", kv::MaxExperimentFileSize + 1);
    EXPECT_FALSE(kv::ReadExperimentFile((dir / "a.kvx").string(), back, error));
    EXPECT_EQ(error.rfind("the file is too large to be an experiment", 0), 0u) << error;
}

// The title holds a tab, a byte 0xff and then two-byte é characters up to at least 1200 bytes. It
// reads back with the tab as a space and 0xff as U+FFFD, which is three bytes. Those 7 bytes plus
// 496 é make 999 bytes; one more é would make 1001, past the 1000-byte limit.
TEST_F(ExperimentFile, TitlesAreWrittenAsTheReaderTakesThemBack) {
    kv::TExperiment E;
    // A title that only code could give: too long, with a control character
    // and a byte that is not UTF-8, in two-byte characters.
    std::string title = "a\tb\xff"
                        "x";
    while (title.size() < 1200) {
        title += "\xc3\xa9"; // é
    }
    E.SetTitle(title);
    ASSERT_TRUE(E.Solve(1).success);
    // With the count at 99999 the default title becomes "Sim 100000", ten characters. That is more
    // than the 8 a title in a file may have, yet it still reads back as written, and so does the
    // count.
    E.Solutions.SimCount = 99999;
    E.SetTitle(E.NextDefaultTitle()); // "Sim 100000", longer than the title box takes
    kv::TExperimentFile back;
    std::string error;
    ASSERT_TRUE(
        kv::ExperimentFromJson(kv::ExperimentToJson({E.State(), 0, {}}, "test"), back, error))
        << error;
    const std::string& read = back.State.Solutions.Items(1).Soltitle;
    EXPECT_EQ(read.substr(0, 7), "a b\xef\xbf\xbd"
                                 "x");
    EXPECT_EQ(read.size(), 999u); // cut before the character that would pass 1000 bytes
    EXPECT_EQ(read.substr(read.size() - 2), "\xc3\xa9");
    EXPECT_EQ(back.State.Title, "Sim 100000");
    EXPECT_EQ(back.State.Solutions.SimCount, 99999);
}

// Saving keeps a file's permissions. A symlink stays a link and its target is rewritten, and a
// dangling link creates its target.
TEST_F(ExperimentFile, SaveReplacesOnlyARegularFileAndKeepsItsPermissions) {
    std::string error;
    const auto write = [&error](const fs::path& path) {
        return kv::WriteFileAtomically(path.string(), "new\n", error);
    };
    // A file keeps its permissions; a link is written through to its file,
    // which a dangling link makes.
    const fs::path file = dir / "file.kvx";
    std::ofstream(file) << "old\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(write(file)) << error;
    EXPECT_EQ(Read(file), "new\n");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("file.kvx", dir / "link.kvx");
    std::ofstream(file) << "old\n";
    ASSERT_TRUE(write(dir / "link.kvx")) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.kvx"));
    EXPECT_EQ(Read(file), "new\n");
    fs::create_symlink(dir / "made.kvx", dir / "dangling.kvx");
    ASSERT_TRUE(write(dir / "dangling.kvx")) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.kvx"));
    EXPECT_EQ(Read(dir / "made.kvx"), "new\n");

    // What is not a regular file, and a file with another name, stay as they are.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.kvx");
    fs::create_symlink("/dev/null", dir / "device.kvx");
    std::ofstream(dir / "hard.kvx") << "old\n";
    fs::create_hard_link(dir / "hard.kvx", dir / "other.kvx");
    const struct {
        const char* name;
        const char* error;
    } refused[] = {
        {"pipe", "a pipe, not a regular file: it is left as it is"},
        {"folder.kvx", "a folder, not a regular file: it is left as it is"},
        {"device.kvx", "a device, not a regular file: it is left as it is"},
        {"hard.kvx", "the file has 1 other name (hard links), which a save would part from it: "
                     "it is left as it is"},
    };
    // The error is overwritten on every call, so each refusal's message is checked right after its
    // own write.
    for (const auto& r : refused) {
        EXPECT_FALSE(write(dir / r.name)) << r.name;
        EXPECT_EQ(error, r.error);
    }
    EXPECT_EQ(fs::status(dir / "pipe").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(dir / "device.kvx"));
    EXPECT_TRUE(fs::equivalent(dir / "hard.kvx", dir / "other.kvx"));
    EXPECT_EQ(Read(dir / "other.kvx"), "old\n");
    // Every entry left must end in .kvx, apart from the pipe, so no temporary file from any write,
    // failed or not, remains.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().extension(), entry.path().filename() == "pipe" ? "" : ".kvx")
            << "left behind: " << entry.path();
    }
}

// Checks that a failed write leaves the existing file's old contents in place and no temporary
// file behind.
TEST_F(ExperimentFile, FailedWriteLeavesTheOldFileWhole) {
    const fs::path path = dir / "old.kvx";
    std::string error;
    ASSERT_TRUE(kv::WriteFileAtomically(path.string(), "old contents\n", error));

    // A file-size limit makes the write fail part-way, as a full disk would,
    // whatever the user's rights.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ is ignored so that passing the size limit makes the write fail with "File too large"
    // instead of ending the process. The 64-byte limit is far below the 4096 bytes written.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = kv::WriteFileAtomically(path.string(), std::string(4096, 'x'), error);
    // The limit and the handler are restored straight after the write, before any assertion, so a
    // failing check cannot leave them set for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(Read(path), "old contents\n");
    // One entry means only old.kvx is there, so the temporary file was removed after the failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "the temporary file is left behind";

    // A file in a folder that does not exist is refused with the system's message, not created.
    EXPECT_FALSE(kv::WriteFileAtomically((dir / "no" / "such.kvx").string(), "x", error));
    EXPECT_EQ(error, "No such file or directory");
}

} // namespace

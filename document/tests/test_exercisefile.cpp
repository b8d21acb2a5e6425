// The exercise part of an experiment file: an exercise with answers of every
// kind reads back exactly, a file without one reads as before, and a
// malformed exercise is refused with its place and reason.
#include "experimentfile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

kv::Variable V(const char* name) {
    return kv::FindVariable(name);
}

// Builds an experiment whose exercise touches every part of the format: a title and instructions
// with non-ASCII characters, a newline and a tab, a lock set, questions of the three kinds, and
// answers given both before and after a solve.
kv::TExperimentState WithExercise() {
    kv::TExperiment E;
    E.SetShock(V("t2"), -10);
    kv::TExercise x;
    x.Title = "Tariff cut \u2014 week 3";
    x.Instructions = "Predict first.\nThen solve with Euler 4-step.\t\u00a1Suerte!";
    x.Method = 2;
    // The three flags are written under the names data, closure and shocks, in that order, as the
    // ReadsBackExactly test checks.
    x.Locked = {true, false, true};
    // The last question's id holds quotes and a space, and its text is empty, so both must survive
    // escaping. It is never answered, which lets the test check that an unanswered question writes
    // no entry under "answers".
    x.Questions = {
        {"q1", "Do exports of good 1 rise?", kv::TQuestionKind::Sign, V("x(11)4"), 0},
        {"q2", "By how much?", kv::TQuestionKind::Value, V("x(11)4"), 0.125},
        {"q3", "What moves it most?", kv::TQuestionKind::LargestContribution, V("x(11)4"), 0},
        {"1b \"quoted\"", "", kv::TQuestionKind::Value, V("delB"), 0.01}};
    E.SetExercise(x);
    kv::TAnswer up;
    up.Sign = kv::TSign::Up;
    // Both given times, one with Z and one with an offset and a fraction of a second, must read
    // back as the same text.
    up.Given = "2026-03-14T10:22:05Z";
    E.Answer("q1", up);
    kv::TAnswer value;
    // In doubles, 7.7 minus 0.1 rounds to the value one step above the double nearest 7.6. A
    // writer that printed few digits would therefore read back a different number.
    value.Value = -0.1 + 7.7; // not a short decimal
    E.Answer("q2", value);
    // Answers given before this solve (q1, q2) are written with before_solution true, and q3,
    // given after it, with false. The solve also fills the exercise's Solved time, which
    // ReadsBackExactly requires before it writes.
    EXPECT_TRUE(E.Solve(2).success);
    kv::TAnswer name;
    name.Var = V("t2");
    name.Given = "2026-03-14T11:00:00.5+01:00";
    E.Answer("q3", name);
    return E.State();
}

TEST(ExerciseFile, ReadsBackExactly) {
    const kv::TExperimentState state = WithExercise();
    ASSERT_TRUE(state.Exercise && !state.Exercise->Solved.empty());
    // The state, page 4 and an empty third member make up the file that is written.
    const kv::TExperimentFile file{state, 4, {}};
    const std::string text = kv::ExperimentToJson(file, "WinVELMAR 2.0.0");
    kv::TExperimentFile back;
    std::string error;
    ASSERT_TRUE(kv::ExperimentFromJson(text, back, error)) << error;
    // Reading must give back an equal state, and writing that state again must give the very same
    // bytes.
    EXPECT_TRUE(back.State == state);
    EXPECT_EQ(kv::ExperimentToJson(back, "WinVELMAR 2.0.0"), text);

    // The part as the format describes it.
    const auto x = nlohmann::json::parse(text)["exercise"];
    EXPECT_EQ(x["method"], 2);
    EXPECT_EQ(x["locked"], nlohmann::json::parse(R"({"data":true,"closure":false,"shocks":true})"));
    EXPECT_EQ(x["questions"][1]["kind"], "value");
    EXPECT_EQ(x["questions"][1]["tolerance"], 0.125);
    // A sign question writes no tolerance at all, while a value question writes its tolerance as
    // given.
    EXPECT_FALSE(x["questions"][0].contains("tolerance"));
    EXPECT_EQ(x["questions"][2]["kind"], "largest-contribution");
    EXPECT_EQ(x["answers"]["q1"]["answer"], "up");
    EXPECT_EQ(x["answers"]["q1"]["before_solution"], true);
    EXPECT_EQ(x["answers"]["q2"]["answer"], -0.1 + 7.7);
    EXPECT_EQ(x["answers"]["q3"]["answer"], "t2");
    EXPECT_EQ(x["answers"]["q3"]["before_solution"], false);
    EXPECT_FALSE(x["answers"].contains("1b \"quoted\""));
}

// A file with no "exercise" key reads with no exercise and writes none, so such files and their
// re-saves keep the same fields.
TEST(ExerciseFile, AFileWithoutAnExerciseReadsAsBefore) {
    kv::TExperimentFile file;
    std::string error;
    ASSERT_TRUE(kv::ExperimentFromJson(
        R"({"format": "WinVELMAR experiment", "version": 1, "shocks": {"t2": -10}})", file, error))
        << error;
    EXPECT_FALSE(file.State.Exercise);
    const auto doc = nlohmann::json::parse(kv::ExperimentToJson(file, "WinVELMAR 2.0.0"));
    EXPECT_FALSE(doc.contains("exercise"));
}

struct BadExercise {
    const char* Name;
    std::string Exercise; // the "exercise" value
    // Only the start of the message is compared, so a case need not spell out the rest of the
    // text.
    const char* Error;    // the start of the message
};

// Lets googletest name a failing case by its Name instead of dumping its bytes.
void PrintTo(const BadExercise& c, std::ostream* os) {
    *os << c.Name;
}

// A well-formed exercise with one field replaced or added.
std::string Exercise(const std::string& fields) {
    // The base has one value question, q1, on variable c with tolerance 0.5. It ends in ", ", so
    // fields must hold at least one member, or the JSON is malformed.
    return R"({"title": "T", "method": 1, "questions": [{"id": "q1", "text": "?", "kind": "value",
               "variable": "c", "tolerance": 0.5}], )" +
           fields + "}";
}

// Puts the given object in as q1's answer, so only the answer's own fields vary between cases.
std::string Answer(const std::string& answer) {
    return Exercise(R"("answers": {"q1": )" + answer + "}");
}

class BadExerciseFile : public ::testing::TestWithParam<BadExercise> {};

// Each exercise sits in an otherwise valid file, so the refusal can only come from the exercise
// part. A refused file must also leave no exercise behind.
TEST_P(BadExerciseFile, IsRefusedWithItsPlaceAndReason) {
    const std::string text = R"({"format": "WinVELMAR experiment", "version": 1, "exercise": )" +
                             GetParam().Exercise + "}";
    kv::TExperimentFile file;
    std::string error;
    EXPECT_FALSE(kv::ExperimentFromJson(text, file, error));
    EXPECT_EQ(error.substr(0, std::string(GetParam().Error).size()), GetParam().Error) << error;
    EXPECT_FALSE(file.State.Exercise);
}

// Builds 101 questions, q0 to q100, one more than the 100 allowed. The separator is left off
// before the first entry so the list stays valid JSON.
const std::string TooManyQuestions = [] {
    std::string list;
    for (int i = 0; i <= 100; ++i) {
        list += (i ? ", " : "") + std::string(R"({"id": "q)") + std::to_string(i) +
                R"(", "text": "", "kind": "sign", "variable": "c"})";
    }
    return R"({"title": "T", "method": 1, "questions": [)" + list + "]}";
}();

// Places name questions from 1, so questions[1] is the first. "2026-02-30T10:00Z" is refused even
// though the AnswersMatchTheirQuestionsKind test accepts a time without seconds, such as
// "2026-03-14T10:22Z", because February has no 30th day. A tolerance of 0 is refused; one above 0
// is required.
INSTANTIATE_TEST_SUITE_P(
    Exercise, BadExerciseFile,
    ::testing::Values(
        BadExercise{"not_an_object", "[]", "exercise: must be an object"},
        BadExercise{"no_title", R"({"method": 1, "questions": []})", "exercise.title: missing"},
        BadExercise{"empty_title", R"({"title": "", "method": 1, "questions": []})",
                    "exercise.title: must not be empty"},
        BadExercise{"control_in_title", R"({"title": "a\u0007b", "method": 1, "questions": []})",
                    "exercise.title: holds a control character"},
        BadExercise{"long_title",
                    R"({"title": ")" + std::string(201, 'x') +
                        R"(", "method": 1, "questions": []})",
                    "exercise.title: longer than 200 characters"},
        BadExercise{"method_6", R"({"title": "T", "method": 6, "questions": []})",
                    "exercise.method: must be a whole number from 1 to 5, not 6"},
        BadExercise{"unknown_field", Exercise(R"("hint": "")"), "exercise.hint: unknown field"},
        BadExercise{"lock_as_text", Exercise(R"("locked": {"data": "yes"})"),
                    "exercise.locked.data: must be true or false"},
        BadExercise{"unknown_kind",
                    R"({"title": "T", "method": 1, "questions": [{"id": "a", "text": "",
                        "kind": "guess", "variable": "c"}]})",
                    "exercise.questions[1].kind: must be \"sign\", \"value\" or"},
        BadExercise{"unknown_variable",
                    R"({"title": "T", "method": 1, "questions": [{"id": "a", "text": "",
                        "kind": "sign", "variable": "zz"}]})",
                    "exercise.questions[1].variable: unknown variable \"zz\""},
        BadExercise{"id_twice",
                    R"({"title": "T", "method": 1, "questions": [
                        {"id": "a", "text": "", "kind": "sign", "variable": "c"},
                        {"id": "a", "text": "", "kind": "sign", "variable": "l"}]})",
                    "exercise.questions[2].id: \"a\" is the id of an earlier question"},
        BadExercise{"no_tolerance",
                    R"({"title": "T", "method": 1, "questions": [{"id": "a", "text": "",
                        "kind": "value", "variable": "c"}]})",
                    "exercise.questions[1].tolerance: missing"},
        BadExercise{"zero_tolerance",
                    R"({"title": "T", "method": 1, "questions": [{"id": "a", "text": "",
                        "kind": "value", "variable": "c", "tolerance": 0}]})",
                    "exercise.questions[1].tolerance: must be greater than 0"},
        BadExercise{"tolerance_of_a_sign",
                    R"({"title": "T", "method": 1, "questions": [{"id": "a", "text": "",
                        "kind": "sign", "variable": "c", "tolerance": 1}]})",
                    "exercise.questions[1].tolerance: only a \"value\" question has"},
        BadExercise{"too_many_questions", TooManyQuestions,
                    "exercise.questions: at most 100 questions, not 101"},
        BadExercise{"answer_to_no_question", Exercise(R"("answers": {"q9": {}})"),
                    "exercise.answers.q9: no question has this id"},
        BadExercise{"value_answer_as_text",
                    Answer(R"({"answer": "7", "given": "2026-03-14T10:22:05Z",
                               "before_solution": true})"),
                    "exercise.answers.q1.answer: must be a number"},
        BadExercise{"given_not_a_time",
                    Answer(R"({"answer": 7, "given": "yesterday", "before_solution": true})"),
                    "exercise.answers.q1.given: must be a date and time"},
        BadExercise{"before_solution_missing",
                    Answer(R"({"answer": 7, "given": "2026-03-14T10:22:05Z"})"),
                    "exercise.answers.q1.before_solution: missing"},
        BadExercise{"solved_not_a_time", Exercise(R"("solved": "2026-02-30T10:00Z")"),
                    "exercise.solved: must be a date and time"}),
    [](const auto& info) { return std::string(info.param.Name); });

// An answer is checked against its question's kind. A sign answer must be one of the three words,
// and a largest-contribution answer must name a known variable. The last read gives two valid
// answers together.
TEST(ExerciseFile, AnswersMatchTheirQuestionsKind) {
    const std::string head = R"({"format": "WinVELMAR experiment", "version": 1, "exercise":
        {"title": "T", "method": 1, "questions": [
         {"id": "s", "text": "", "kind": "sign", "variable": "c"},
         {"id": "l", "text": "", "kind": "largest-contribution", "variable": "c"}],
         "answers": )";
    // Appends "}}" to close the exercise and then the file around the given answers object.
    const auto read = [&head](const std::string& answers, std::string& error) {
        kv::TExperimentFile file;
        return kv::ExperimentFromJson(head + answers + "}}", file, error);
    };
    std::string error;
    EXPECT_FALSE(read(R"({"s": {"answer": "rising", "given": "2026-03-14T10:22Z",
                              "before_solution": true}})",
                      error));
    EXPECT_EQ(error, "exercise.answers.s.answer: the answer to a \"sign\" question is \"up\", "
                     "\"down\" or \"unchanged\"");
    EXPECT_FALSE(read(R"({"l": {"answer": "t9", "given": "2026-03-14T10:22Z",
                              "before_solution": false}})",
                      error));
    EXPECT_EQ(error, "exercise.answers.l.answer: unknown variable \"t9\"");
    EXPECT_TRUE(read(R"({"s": {"answer": "unchanged", "given": "2026-03-14T10:22Z",
                             "before_solution": true},
                        "l": {"answer": "phi", "given": "2026-03-14T10:22Z",
                              "before_solution": false}})",
                     error))
        << error;
}

} // namespace

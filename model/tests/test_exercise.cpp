// Exercises: each kind of question marked right or wrong at the edges of its
// rule, answers recorded as predictions until the exercise's solution is
// computed, the marking of an experiment as it stands, the parts an exercise
// locks and the experiment as it is handed out.
#include "model_fixture.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// A short form of FindVariable, used by every table and question below.
kv::Variable V(const char* name) {
    return kv::FindVariable(name);
}

// Each builder sets one field of an answer and leaves the rest default-constructed.
kv::TAnswer SignAnswer(kv::TSign sign) {
    kv::TAnswer a;
    a.Sign = sign;
    return a;
}
kv::TAnswer ValueAnswer(double value) {
    kv::TAnswer a;
    a.Value = value;
    return a;
}
kv::TAnswer NameAnswer(const char* name) {
    kv::TAnswer a;
    a.Var = V(name);
    return a;
}

// A solution made by hand: the default closure, a few results, and the
// contributions of t2, k1 and phi to three variables.
kv::TSolution HandMadeSolution(bool withDecomposition = true) {
    // The solution takes its endogenous set from the default closure.
    kv::TClosure closure;
    kv::DefaultClosure(closure);
    kv::TSolution sol;
    sol.SolEndo = closure.Endo;
    // Zero everywhere first, so unset variables such as f(11)4 read as exactly 0.
    sol.SolValue.fill(0.0);
    // The small values sit on either side of the sign rule. By the cases below, -0.0004 must count
    // as unchanged, while 0.0005 counts as up and -0.0005 as down.
    sol.SolValue(V("x(11)4")) = 2.5;
    sol.SolValue(V("p(11)")) = -0.0004;
    sol.SolValue(V("c")) = 0.0005;
    sol.SolValue(V("l")) = -0.0005;
    sol.SolValue(V("z1")) = 1.25;
    sol.SolValue(V("delB")) = 0.5;
    if (withDecomposition) {
        auto d = std::make_shared<kv::TDecomposition>();
        // Every contribution row starts at zero, so only the six entries set below can be named as
        // largest.
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            d->Contribution(v).fill(0.0);
        }
        (*d)(V("x(11)4"), V("t2")) = 1.5;
        (*d)(V("x(11)4"), V("k1")) = 1.0;
        (*d)(V("l"), V("t2")) = -0.7; // tied with k1: 0.0003 apart
        (*d)(V("l"), V("k1")) = 0.6997;
        (*d)(V("c"), V("t2")) = 0.3; // not tied with k1: 0.0006 apart
        (*d)(V("c"), V("k1")) = -0.3006;
        // Without this, the solution has no decomposition at all; see the case built with false.
        sol.Decomposition = d;
    }
    return sol;
}

// A nullopt Answer stands for an unanswered question. Tolerance matters only for Value questions.
struct MarkCase {
    const char* Name;
    kv::TQuestionKind Kind;
    const char* Variable;
    double Tolerance;
    std::optional<kv::TAnswer> Answer;
    bool Right;
};

using K = kv::TQuestionKind;
using S = kv::TSign;

const MarkCase MarkCases[] = {
    {"sign up, said up", K::Sign, "x(11)4", 0, SignAnswer(S::Up), true},
    {"sign up, said down", K::Sign, "x(11)4", 0, SignAnswer(S::Down), false},
    {"sign up, said unchanged", K::Sign, "x(11)4", 0, SignAnswer(S::Unchanged), false},
    {"-0.0004 is unchanged", K::Sign, "p(11)", 0, SignAnswer(S::Unchanged), true},
    {"-0.0004 is not down", K::Sign, "p(11)", 0, SignAnswer(S::Down), false},
    {"0.0005 is up", K::Sign, "c", 0, SignAnswer(S::Up), true},
    {"0.0005 is not unchanged", K::Sign, "c", 0, SignAnswer(S::Unchanged), false},
    {"-0.0005 is down", K::Sign, "l", 0, SignAnswer(S::Down), true},
    {"0 is unchanged", K::Sign, "f(11)4", 0, SignAnswer(S::Unchanged), true},
    {"sign not answered", K::Sign, "x(11)4", 0, std::nullopt, false},
    {"value exact", K::Value, "z1", 0.1, ValueAnswer(1.25), true},
    {"value at the upper edge", K::Value, "z1", 0.1, ValueAnswer(1.35), true},
    {"value at the lower edge", K::Value, "z1", 0.1, ValueAnswer(1.15), true},
    {"value just above the edge", K::Value, "z1", 0.1, ValueAnswer(1.3501), false},
    {"value just below the edge", K::Value, "z1", 0.1, ValueAnswer(1.1499), false},
    {"value of the wrong sign", K::Value, "z1", 0.1, ValueAnswer(-1.25), false},
    {"value in money units", K::Value, "delB", 0.01, ValueAnswer(0.51), true},
    {"value not answered", K::Value, "z1", 0.1, std::nullopt, false},
    {"largest named", K::LargestContribution, "x(11)4", 0, NameAnswer("t2"), true},
    {"second largest named", K::LargestContribution, "x(11)4", 0, NameAnswer("k1"), false},
    {"unshocked named", K::LargestContribution, "x(11)4", 0, NameAnswer("phi"), false},
    {"tie: the larger named", K::LargestContribution, "l", 0, NameAnswer("t2"), true},
    {"tie: the smaller named", K::LargestContribution, "l", 0, NameAnswer("k1"), true},
    {"no tie 0.0006 apart: larger", K::LargestContribution, "c", 0, NameAnswer("k1"), true},
    {"no tie 0.0006 apart: smaller", K::LargestContribution, "c", 0, NameAnswer("t2"), false},
    {"an endogenous variable named", K::LargestContribution, "x(11)4", 0, NameAnswer("c"), false},
    {"largest not answered", K::LargestContribution, "x(11)4", 0, std::nullopt, false},
};

class MarkQuestionTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkQuestionTest, RightOrWrong) {
    const MarkCase& c = GetParam();
    // The aggregate order is id, text, kind, variable and tolerance.
    kv::TQuestion q{"q", "?", c.Kind, V(c.Variable), c.Tolerance};
    const kv::TSolution sol = HandMadeSolution();
    // No answer is passed as a null pointer.
    const kv::TQuestionMark mark = kv::MarkQuestion(q, c.Answer ? &*c.Answer : nullptr, sol);
    EXPECT_EQ(mark.Right, c.Right);
    EXPECT_EQ(mark.Answered, c.Answer.has_value());
    EXPECT_EQ(mark.Value, sol.SolValue(q.Var)); // the model's value is shown with every mark
}

// GoogleTest accepts only letters, digits and underscores in test names. Every other character
// becomes '_', so "-0.0004 is unchanged" becomes "_0_0004_is_unchanged".
INSTANTIATE_TEST_SUITE_P(Exercise, MarkQuestionTest, ::testing::ValuesIn(MarkCases),
                         [](const ::testing::TestParamInfo<MarkCase>& info) {
                             std::string name;
                             for (const char* p = info.param.Name; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// A mark names the correct answer even when nothing was answered. In a tie, Largest lists t2 (0.7)
// before k1 (0.6997), and Contribution keeps t2's sign.
TEST(Exercise, MarksNameTheCorrectAnswers) {
    const kv::TSolution sol = HandMadeSolution();
    const kv::TQuestion largest{"q", "?", K::LargestContribution, V("l"), 0};
    const kv::TQuestionMark tie = kv::MarkQuestion(largest, nullptr, sol);
    EXPECT_EQ(tie.Largest, (std::vector<kv::Variable>{V("t2"), V("k1")}));
    EXPECT_DOUBLE_EQ(tie.Contribution, -0.7);
    const kv::TQuestion sign{"q", "?", K::Sign, V("p(11)"), 0};
    EXPECT_EQ(kv::MarkQuestion(sign, nullptr, sol).CorrectSign, S::Unchanged);
    // Without a decomposition no variable can be named as largest.
    const auto none = kv::MarkQuestion(largest, nullptr, HandMadeSolution(false));
    EXPECT_TRUE(none.Largest.empty());
}

class ExerciseTest : public ModelTest {
protected:
    // q1 asks the sign of x(11)4. q2 asks c's value within 0.5.
    static kv::TExercise TwoQuestions(int method) {
        kv::TExercise x;
        x.Title = "Tariff cut";
        x.Method = method;
        x.Questions = {{"q1", "Exports of good 1?", K::Sign, V("x(11)4"), 0},
                       {"q2", "Real wage?", K::Value, V("c"), 0.5}};
        return x;
    }
};

// Answers are predictions until a solution with the exercise's method is
// stored; a later answer replaces a prediction and is recorded as after.
TEST_F(ExerciseTest, PredictionsUntilTheExercisesSolution) {
    E.SetExercise(TwoQuestions(2));
    E.SetShock(V("t2"), -10);
    E.Answer("q1", SignAnswer(S::Down));
    EXPECT_TRUE(E.Exercise->AnswerTo("q1")->BeforeSolution);
    EXPECT_TRUE(kv::IsIsoTime(E.Exercise->AnswerTo("q1")->Given));
    // This solve uses method 1 while the exercise asks for method 2, so Solved stays empty and
    // later answers are still predictions.
    ASSERT_TRUE(E.Solve(1).success); // another method: still predicting
    EXPECT_TRUE(E.Exercise->Solved.empty());
    E.Answer("q2", ValueAnswer(-4));
    EXPECT_TRUE(E.Exercise->AnswerTo("q2")->BeforeSolution);

    std::vector<unsigned> changes;
    // Collects the change masks the experiment reports. The next solve must report exactly one,
    // with the chExercise bit set.
    E.SetObserver([&changes](unsigned parts) { changes.push_back(parts); });
    ASSERT_TRUE(E.Solve(2).success);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0] & kv::chExercise);
    EXPECT_TRUE(kv::IsIsoTime(E.Exercise->Solved));

    // The new answer replaces q1's prediction. q2 keeps its earlier flag.
    E.Answer("q1", SignAnswer(S::Up));
    EXPECT_EQ(E.Exercise->AnswerTo("q1")->Sign, S::Up);
    EXPECT_FALSE(E.Exercise->AnswerTo("q1")->BeforeSolution);
    EXPECT_TRUE(E.Exercise->AnswerTo("q2")->BeforeSolution);
    // An unknown id is ignored, so the count stays at 2.
    E.Answer("q9", SignAnswer(S::Up)); // no such question
    EXPECT_EQ(E.Exercise->Answers.size(), 2u);
}

// The marks come from solving the experiment as it stands with the
// exercise's method: t2 = -10 and k1 = 5 by Johansen, where t2 alone raises
// exports of good 1 by 7.666 % (the import-tax example of the help).
TEST_F(ExerciseTest, MarksTheExperimentAsItStands) {
    kv::TExercise x = TwoQuestions(1);
    x.Questions.push_back({"q3", "Largest?", K::LargestContribution, V("x(11)4"), 0});
    x.Questions.push_back({"q4", "Value?", K::Value, V("x(11)4"), 0.01});
    E.SetExercise(x);
    E.SetShock(V("t2"), -10);
    E.Answer("q1", SignAnswer(S::Up));
    E.Answer("q2", ValueAnswer(0)); // wrong: c falls
    E.Answer("q3", NameAnswer("k1"));
    // This stores Sim 1 with k1 unshocked. The shock of k1 set next makes the inputs differ from
    // it.
    ASSERT_TRUE(E.Solve(1).success); // a stored solution with k1 unshocked
    E.SetShock(V("k1"), 5);
    E.Answer("q3", NameAnswer("t2"));
    E.Answer("q4", ValueAnswer(10.99));

    // Marking solves the current shocks (t2 = -10, k1 = 5) with method 1, not any stored solution.
    const kv::TMarking m = kv::MarkExercise(E.State());
    ASSERT_EQ(m.Failure, kv::TMarkFailure::None);
    ASSERT_EQ(m.Marks.size(), 4u);
    EXPECT_EQ(m.Solution.Method, 1);
    EXPECT_EQ(m.Solution.Inputs.Shocks(V("k1")), 5.0); // the shocks as they stand
    const kv::TQuestionMark& largest = m.Marks[2];
    EXPECT_EQ(largest.Largest, (std::vector<kv::Variable>{V("t2")}));
    EXPECT_NEAR(largest.Contribution, 7.666, 0.0005);
    // The contributions add up to the value marked.
    EXPECT_NEAR(kv::DecompositionTotal(*m.Solution.Decomposition, V("x(11)4")), largest.Value,
                1e-9);
    EXPECT_TRUE(m.Marks[0].Right);
    EXPECT_FALSE(m.Marks[1].Right);
    EXPECT_LT(m.Marks[1].Value, -0.5);
    EXPECT_TRUE(m.Marks[2].Right);
    EXPECT_TRUE(m.Marks[3].Right);
    // q1, q3 and q4 are right, so the score is 3. Only q1 and q2 were answered before a method-1
    // solution, and of these only q1 is right.
    EXPECT_EQ(m.Score, 3);
    EXPECT_EQ(m.Predicted, 2); // q1 and q2; q3 and q4 came after the solution
    EXPECT_EQ(m.PredictedRight, 1);
    EXPECT_EQ(m.StoredSolution, 0); // Sim 1 had k1 unshocked

    // A stored solution of the same inputs is named, although a solve leaves
    // its shocks in the vector only up to rounding.
    ASSERT_TRUE(E.Solve(1).success);
    // Sim 2 is a method-1 solve of the same inputs, and Sim 3 is a method-2 solve. Only Sim 2
    // matches the exercise's method, so it is the one named.
    ASSERT_TRUE(E.Solve(2).success);
    const kv::TMarking again = kv::MarkExercise(E.State());
    EXPECT_EQ(again.StoredSolution, 2);
    EXPECT_NEAR(again.Marks[3].Value, E.Solutions.Items(2).SolValue(V("x(11)4")), 1e-9);
}

TEST_F(ExerciseTest, AnExperimentThatDoesNotSolveIsNotMarked) {
    E.SetExercise(TwoQuestions(1));
    // With no solution, there are no marks at all.
    Swap("x(11)3", "phi"); // leaves the price level undetermined
    const kv::TMarking m = kv::MarkExercise(E.State());
    EXPECT_EQ(m.Failure, kv::TMarkFailure::Singular);
    EXPECT_TRUE(m.Marks.empty());
}

TEST_F(ExerciseTest, LockedPartsAndTheHandOut) {
    // Without an exercise, nothing is locked.
    EXPECT_EQ(kv::LockedParts(E.State()), 0u);
    kv::TExercise x = TwoQuestions(1);
    // Each lock flag maps to one change bit, and all three flags together give the union of the
    // bits.
    const struct {
        kv::TExerciseLocks Locks;
        unsigned Parts;
    } cases[] = {{{false, false, false}, 0u},
                 {{true, false, false}, kv::chBaseData},
                 {{false, true, false}, kv::chClosure},
                 {{false, false, true}, kv::chShocks},
                 {{true, true, true}, kv::chBaseData | kv::chClosure | kv::chShocks}};
    for (const auto& c : cases) {
        x.Locked = c.Locks;
        E.SetExercise(x);
        EXPECT_EQ(kv::LockedParts(E.State()), c.Parts);
    }

    E.SetDataCell(1, 1, 12);
    E.RebuildTableau();
    E.SetShock(V("t2"), -10);
    E.Answer("q1", SignAnswer(S::Up));
    ASSERT_TRUE(E.Solve(1).success);
    // A hand-out clears the solutions and the answers, and sets NewData back to the edited
    // BaseData. It keeps the closure, the questions and the locks. Shocks remain only on exogenous
    // variables.
    const kv::TExperimentState out = kv::HandOutState(E.State());
    EXPECT_EQ(out.Solutions.Count, 0);
    EXPECT_EQ(out.Solutions.SimCount, 0);
    EXPECT_EQ(out.NewData, E.BaseData);
    EXPECT_EQ(out.BaseData, E.BaseData);
    EXPECT_EQ(out.Closure, E.Closure);
    EXPECT_EQ(out.Title, "Sim 1");
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        EXPECT_EQ(out.ShockVec(v), E.Closure.Endo(v) ? 0.0 : E.ShockVec(v)) << v;
    }
    ASSERT_TRUE(out.Exercise);
    EXPECT_TRUE(out.Exercise->Answers.empty());
    EXPECT_TRUE(out.Exercise->Solved.empty());
    EXPECT_EQ(out.Exercise->Questions, x.Questions);
    EXPECT_EQ(out.Exercise->Locked, x.Locked);
}

// An answer is kept only when its id, variable and kind are all unchanged; rewording the text does
// not matter. Solved survives only while the method stays the same.
TEST(Exercise, AnEditKeepsTheAnswersOfUnchangedQuestions) {
    kv::TExercise before;
    before.Method = 2;
    before.Questions = {{"a", "", K::Sign, V("c"), 0},
                        {"b", "", K::Sign, V("l"), 0},
                        {"c", "", K::Value, V("z1"), 0.1},
                        {"d", "", K::Sign, V("z1"), 0}};
    for (const char* id : {"a", "b", "c", "d"}) {
        before.Answers[id] = SignAnswer(S::Up);
    }
    before.Solved = "2026-03-14T10:22:05Z";
    kv::TExercise edited = before;
    // Cleared, so any answer in the result must have come from before.
    edited.Answers.clear();
    edited.Questions[0].Text = "reworded"; // kept
    edited.Questions[1].Var = V("c");      // another variable: dropped
    edited.Questions[2].Kind = K::Sign;    // another kind: dropped
    edited.Questions.pop_back();           // removed: dropped
    kv::TExercise kept = kv::WithAnswersKept(edited, before);
    EXPECT_EQ(kept.Answers.size(), 1u);
    EXPECT_TRUE(kept.AnswerTo("a"));
    EXPECT_EQ(kept.Solved, before.Solved);
    edited.Method = 3;
    EXPECT_TRUE(kv::WithAnswersKept(edited, before).Solved.empty());
}

// Accepted forms include omitted seconds, fractions, offsets with a colon, no zone, second 60 and
// February 29 of a leap year. Rejected forms include a date alone, one-digit months, month 13,
// hour 24, a space separator and an offset without a colon.
TEST(Exercise, IsoTimes) {
    for (const char* good : {"2026-03-14T10:22:05Z", "2026-03-14T10:22Z", "2024-02-29T00:00:00",
                             "2026-03-14T10:22:05.123+01:00", "2026-12-31T23:59:60-05:30"}) {
        EXPECT_TRUE(kv::IsIsoTime(good)) << good;
    }
    for (const char* bad : {"", "2026-03-14", "2026-3-14T10:22:05Z", "2025-02-29T10:00Z",
                            "2026-13-01T10:00Z", "2026-03-14T24:00Z", "2026-03-14T10:22:05ZZ",
                            "2026-03-14 10:22:05", "2026-03-14T10:22:05+0100", "yesterday"}) {
        EXPECT_FALSE(kv::IsIsoTime(bad)) << bad;
    }
    // The clock's own output must pass the same check.
    EXPECT_TRUE(kv::IsIsoTime(kv::IsoTimeNow()));
}

} // namespace

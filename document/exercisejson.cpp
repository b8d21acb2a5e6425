/*
 * Turns an exercise (title, instructions, method, locks, questions and the student's answers) into
 * ordered JSON and reads one back, refusing the first field that is missing, unknown, of the wrong
 * type or out of range. Every check goes through Refuse, which throws TExerciseProblem with a
 * dotted place such as "exercise.questions[2].kind", so the first problem ends the read.
 * ExerciseFromJson reads the questions before the answers because each answer's form (a sign, a
 * number or a variable name) depends on the kind of the question its id names. ExerciseToJson
 * writes the field names the reader expects, with tolerance only on value questions and solved
 * only when it is set.
 */
#include "exercisejson.h"

#include <cmath>
#include <initializer_list>
#include <set>

namespace kv {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The question kinds a file may name; ReadQuestion compares the "kind" text against
// QuestionKindName of each one.
constexpr TQuestionKind Kinds[] = {TQuestionKind::Sign, TQuestionKind::Value,
                                   TQuestionKind::LargestContribution};
// The signs a sign answer may name, matched through SignName.
constexpr TSign Signs[] = {TSign::Up, TSign::Down, TSign::Unchanged};
// Answers to value questions are numbers a student types.
constexpr double MaxAnswerValue = 1e9;

// Throws rather than returns, so the first refused field ends the whole read; ReadDocument in the
// experiment reader catches the problem and passes its place and reason on.
[[noreturn]] void Refuse(const std::string& place, TText reason) {
    throw TExerciseProblem{place, std::move(reason)};
}

// A reason without parts that vary, marked KV_TEXT_NOOP.
[[noreturn]] void Refuse(const std::string& place, const char* reason) {
    Refuse(place, TText(reason));
}

// Always joins with a dot: "exercise" and "title" give "exercise.title".
std::string Member(const std::string& place, const std::string& key) {
    return place + "." + key;
}

// Returns the field, or refuses it as missing with the place naming the field itself, e.g.
// "exercise.questions[1].id".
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

// Refuses any field of object that is not in fields, so a misspelt name is reported rather than
// ignored; the scan compares each key with every allowed name.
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

bool Bool(const json& value, const std::string& place) {
    if (!value.is_boolean()) {
        Refuse(place, KV_TEXT_NOOP("kv", "must be true or false"));
    }
    return value.get<bool>();
}

// Counts characters rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx): the two
// bytes C3 A9 count as 1.
std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const unsigned char ch : utf8) {
        count += (ch & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Text of at most maxChars characters; lines: line breaks and tabs allowed,
// no other control character in any case.
std::string Text(const json& value, const std::string& place, std::size_t maxChars, bool lines,
                 bool mayBeEmpty = true) {
    if (!value.is_string()) {
        Refuse(place, KV_TEXT_NOOP("kv", "must be text"));
    }
    std::string text = value.get<std::string>();
    // Emptiness is checked before length and control characters, so an empty required text gets
    // its own reason.
    if (!mayBeEmpty && text.empty()) {
        Refuse(place, KV_TEXT_NOOP("kv", "must not be empty"));
    }
    if (CharacterCount(text) > maxChars) {
        Refuse(
            place,
            TText(KV_TEXT_NOOP("kv", "longer than %1 characters")).Arg(std::to_string(maxChars)));
    }
    // Control bytes are 0x00 to 0x1F and 0x7F; with lines set, only line feed, carriage return and
    // tab among them pass. Bytes of 0x80 and above are not control bytes here, so multibyte UTF-8
    // text passes.
    for (const unsigned char ch : text) {
        const bool allowed = lines && (ch == '\n' || ch == '\r' || ch == '\t');
        if ((ch < 0x20 || ch == 0x7f) && !allowed) {
            Refuse(place, KV_TEXT_NOOP("kv", "holds a control character"));
        }
    }
    return text;
}

// A non-finite value and one outside lo to hi both get the "outside" reason, with the bounds
// written the way JSON writes numbers.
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

// FindVariable returns 0 for a name it does not know, and that is refused here, so a Variable
// returned is always a known one.
Variable VariableNamed(const json& value, const std::string& place) {
    if (!value.is_string()) {
        Refuse(place, KV_TEXT_NOOP("kv", "must be the name of a variable"));
    }
    const std::string name = value.get<std::string>();
    const Variable v = FindVariable(name);
    if (v == 0) {
        Refuse(place, TText(KV_TEXT_NOOP("kv", "unknown variable \"%1\"")).Arg(name));
    }
    return v;
}

// Anything that is not text, or text IsIsoTime does not accept, gets the same reason, which shows
// the expected form.
std::string IsoTime(const json& value, const std::string& place) {
    if (!value.is_string() || !IsIsoTime(value.get<std::string>())) {
        Refuse(place,
               KV_TEXT_NOOP(
                   "kv", "must be a date and time as ISO 8601 writes it (2026-03-14T10:22:05Z)"));
    }
    return value.get<std::string>();
}

TQuestion ReadQuestion(const json& value, const std::string& place) {
    // The id must be single-line and non-empty; the text may hold line breaks and may be empty.
    const json& object = ObjectAt(value, place);
    KnownFields(object, place, {"id", "text", "kind", "variable", "tolerance"});
    TQuestion q;
    q.Id = Text(Field(object, place, "id"), Member(place, "id"), MaxQuestionIdChars, false, false);
    q.Text = Text(Field(object, place, "text"), Member(place, "text"), MaxQuestionTextChars, true);
    const json& kind = Field(object, place, "kind");
    // The loop tries every kind; a kind that is not text matches none and is refused below with
    // the allowed names and the value as given.
    bool known = false;
    for (const TQuestionKind k : Kinds) {
        if (kind.is_string() && kind.get<std::string>() == QuestionKindName(k)) {
            q.Kind = k;
            known = true;
        }
    }
    if (!known) {
        Refuse(
            Member(place, "kind"),
            TText(KV_TEXT_NOOP("kv", "must be %1, not %2"))
                .Arg(WordList({"\"sign\"", "\"value\"", "\"largest-contribution\""}, TListEnd::Or))
                .Arg(kind.dump()));
    }
    q.Var = VariableNamed(Field(object, place, "variable"), Member(place, "variable"));
    // Number accepts 0 as the low bound, so a tolerance of 0 passes the range check and is then
    // refused by the strict test below. A tolerance on a sign or largest-contribution question is
    // refused rather than dropped.
    if (q.Kind == TQuestionKind::Value) {
        const std::string at = Member(place, "tolerance");
        q.Tolerance = Number(Field(object, place, "tolerance"), at, 0, MaxTolerance);
        if (q.Tolerance <= 0) {
            Refuse(at, KV_TEXT_NOOP("kv", "must be greater than 0"));
        }
    } else if (object.contains("tolerance")) {
        Refuse(Member(place, "tolerance"),
               KV_TEXT_NOOP("kv", "only a \"value\" question has a tolerance"));
    }
    return q;
}

// Reads one answer to q; q's kind decides what the "answer" field must be, so the question has to
// be read before its answer.
TAnswer ReadAnswer(const json& value, const std::string& place, const TQuestion& q) {
    const json& object = ObjectAt(value, place);
    KnownFields(object, place, {"answer", "given", "before_solution"});
    TAnswer answer;
    const std::string at = Member(place, "answer");
    const json& given = Field(object, place, "answer");
    switch (q.Kind) {
    case TQuestionKind::Sign: {
        bool known = false;
        for (const TSign s : Signs) {
            if (given.is_string() && given.get<std::string>() == SignName(s)) {
                answer.Sign = s;
                known = true;
            }
        }
        if (!known) {
            Refuse(at,
                   KV_TEXT_NOOP(
                       "kv",
                       "the answer to a \"sign\" question is \"up\", \"down\" or \"unchanged\""));
        }
        break;
    }
    case TQuestionKind::Value:
        // A value answer may be any finite number from -MaxAnswerValue to MaxAnswerValue.
        answer.Value = Number(given, at, -MaxAnswerValue, MaxAnswerValue);
        break;
    case TQuestionKind::LargestContribution:
        answer.Var = VariableNamed(given, at);
        break;
    }
    // Whatever the kind, "given" must be an ISO time and "before_solution" true or false; both are
    // required.
    answer.Given = IsoTime(Field(object, place, "given"), Member(place, "given"));
    answer.BeforeSolution =
        Bool(Field(object, place, "before_solution"), Member(place, "before_solution"));
    return answer;
}

} // namespace

// Any kind other than Value and LargestContribution is written as "sign".
const char* QuestionKindName(TQuestionKind kind) {
    switch (kind) {
    case TQuestionKind::Value:
        return "value";
    case TQuestionKind::LargestContribution:
        return "largest-contribution";
    default:
        return "sign";
    }
}

// Any sign other than Up and Down is written as "unchanged".
const char* SignName(TSign sign) {
    switch (sign) {
    case TSign::Up:
        return "up";
    case TSign::Down:
        return "down";
    default:
        return "unchanged";
    }
}

// Questions keep their order in a list; answers go into an object keyed by question id, and only
// for questions AnswerTo finds an answer to, so an unanswered question has no entry.
ordered_json ExerciseToJson(const TExercise& exercise) {
    ordered_json questions = ordered_json::array();
    ordered_json answers = ordered_json::object();
    for (const TQuestion& q : exercise.Questions) {
        ordered_json item = {{"id", q.Id},
                             {"text", q.Text},
                             {"kind", QuestionKindName(q.Kind)},
                             {"variable", VarName(q.Var)}};
        if (q.Kind == TQuestionKind::Value) {
            item["tolerance"] = q.Tolerance;
        }
        questions.push_back(item);
        const TAnswer* a = exercise.AnswerTo(q.Id);
        if (!a) {
            continue;
        }
        // The answer takes the form ReadAnswer expects for this question's kind: a sign name, a
        // number or a variable name.
        ordered_json given;
        switch (q.Kind) {
        case TQuestionKind::Sign:
            given = SignName(a->Sign);
            break;
        case TQuestionKind::Value:
            given = a->Value;
            break;
        case TQuestionKind::LargestContribution:
            given = VarName(a->Var);
            break;
        }
        answers[q.Id] = {
            {"answer", given}, {"given", a->Given}, {"before_solution", a->BeforeSolution}};
    }
    // The three lock flags are always written, though the reader takes each one as optional.
    ordered_json doc = {{"title", exercise.Title},
                        {"instructions", exercise.Instructions},
                        {"method", exercise.Method},
                        {"locked",
                         {{"data", exercise.Locked.Data},
                          {"closure", exercise.Locked.Closure},
                          {"shocks", exercise.Locked.Shocks}}},
                        {"questions", questions},
                        {"answers", answers}};
    // An empty Solved is left out, and the reader leaves Solved empty when the field is absent, so
    // the two agree.
    if (!exercise.Solved.empty()) {
        doc["solved"] = exercise.Solved;
    }
    return doc;
}

TExercise ExerciseFromJson(const json& value, const std::string& place) {
    const json& object = ObjectAt(value, place);
    KnownFields(object, place,
                {"title", "instructions", "method", "locked", "questions", "answers", "solved"});
    TExercise exercise;
    // The title is required, single-line and non-empty; instructions are optional and may hold
    // line breaks.
    exercise.Title = Text(Field(object, place, "title"), Member(place, "title"),
                          MaxExerciseTitleChars, false, false);
    if (object.contains("instructions")) {
        exercise.Instructions =
            Text(object["instructions"], Member(place, "instructions"), MaxInstructionsChars, true);
    }
    // method must be an integer from 1 to NumMethods; a fraction such as 2.5 fails
    // is_number_integer and is refused with its value as written.
    const json& method = Field(object, place, "method");
    if (!method.is_number_integer() || method.get<long long>() < 1 ||
        method.get<long long>() > NumMethods) {
        Refuse(Member(place, "method"),
               TText(KV_TEXT_NOOP("kv", "must be a whole number from %1 to %2, not %3"))
                   .Arg(1)
                   .Arg(NumMethods)
                   .Arg(method.dump()));
    }
    exercise.Method = static_cast<int>(method.get<long long>());
    if (object.contains("locked")) {
        const std::string at = Member(place, "locked");
        const json& locked = ObjectAt(object["locked"], at);
        KnownFields(locked, at, {"data", "closure", "shocks"});
        // Each flag is optional; an absent one keeps the value TExercise starts with.
        const auto flag = [&](const char* key, bool& out) {
            if (locked.contains(key)) {
                out = Bool(locked[key], Member(at, key));
            }
        };
        flag("data", exercise.Locked.Data);
        flag("closure", exercise.Locked.Closure);
        flag("shocks", exercise.Locked.Shocks);
    }
    const std::string questionsAt = Member(place, "questions");
    const json& questions = Field(object, place, "questions");
    if (!questions.is_array()) {
        Refuse(questionsAt, KV_TEXT_NOOP("kv", "must be a list"));
    }
    // The count is limited before any question is read, so an overlong list is refused as a whole.
    if (questions.size() > MaxQuestions) {
        Refuse(questionsAt, TText(KV_TEXT_NOOP("kv", "at most %1 questions, not %2"))
                                .Arg(std::to_string(MaxQuestions))
                                .Arg(std::to_string(questions.size())));
    }
    // Ids seen so far; a second question with an id already taken is refused at its own id field,
    // e.g. "exercise.questions[3].id".
    std::set<std::string> ids;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        // Places number questions from 1: the first is "exercise.questions[1]".
        const std::string at = questionsAt + "[" + std::to_string(i + 1) + "]";
        TQuestion q = ReadQuestion(questions[i], at);
        if (!ids.insert(q.Id).second) {
            Refuse(Member(at, "id"),
                   TText(KV_TEXT_NOOP("kv", "\"%1\" is the id of an earlier question")).Arg(q.Id));
        }
        exercise.Questions.push_back(std::move(q));
    }
    if (object.contains("answers")) {
        const std::string at = Member(place, "answers");
        // Each key must be the id of a question read above; ReadAnswer then checks the answer
        // against that question's kind. Answers are stored by id, so each question holds at most
        // one.
        for (const auto& [id, answer] : ObjectAt(object["answers"], at).items()) {
            const TQuestion* q = exercise.Question(id);
            if (!q) {
                Refuse(Member(at, id), KV_TEXT_NOOP("kv", "no question has this id"));
            }
            exercise.Answers[id] = ReadAnswer(answer, Member(at, id), *q);
        }
    }
    // solved is optional and, when given, must be an ISO time like the answers' "given".
    if (object.contains("solved")) {
        exercise.Solved = IsoTime(object["solved"], Member(place, "solved"));
    }
    return exercise;
}

} // namespace kv

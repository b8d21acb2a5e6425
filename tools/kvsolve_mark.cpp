/*
 * Marks each handed-in exercise file and reports the marks as JSON or CSV. MarkFiles calls Mark
 * once per file, in order, and keeps every result, whether marked or refused, in a TMarked. The
 * writers then build one entry per file through FileJson and add a per-question tally from
 * Summary. A non-empty Problem is the one sign, read by FileJson, Summary and WriteCsv, that a
 * file was not marked.
 */
#include "kvsolve_mark.h"

#include "csvrow.h"
#include "exercisejson.h"
#include "experimentfile.h"
#include "kvsolve_run.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <map>

namespace kvsolve {

namespace {

using nlohmann::ordered_json;

// A file marked, or why it was not.
struct TMarked {
    std::string File;
    // ExitOk for a marked file; otherwise the exit status that MarkFiles may return for the run.
    int Status = ExitOk;
    std::string Problem; // "unreadable", "not_an_exercise", "singular", ...
    std::string Error;
    kv::TExercise Exercise;
    kv::TMarking Marking;
};

// Gives the shortest text that reads back as the same double, for example "0.1" for 0.1, and an
// empty string when to_chars reports failure.
std::string Number(double value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The answer given, as the file writes it; null when there is none.
ordered_json AnswerJson(const kv::TQuestion& q, const kv::TAnswer* a) {
    if (!a) {
        return nullptr;
    }
    switch (q.Kind) {
    case kv::TQuestionKind::Sign:
        return kv::SignName(a->Sign);
    case kv::TQuestionKind::Value:
        return a->Value;
    default:
        // Any kind other than Sign and Value is answered with a variable.
        return kv::VarName(a->Var);
    }
}

// The correct answer: the sign, the model's value, or the exogenous
// variable(s) contributing most ("t2", or "t2 or k1" for a tie).
ordered_json CorrectJson(const kv::TQuestion& q, const kv::TQuestionMark& m) {
    switch (q.Kind) {
    case kv::TQuestionKind::Sign:
        return kv::SignName(m.CorrectSign);
    case kv::TQuestionKind::Value:
        return m.Value;
    default: {
        std::string names;
        // Tied variables are joined with " or "; an empty Largest gives an empty string.
        for (const kv::Variable v : m.Largest) {
            names += (names.empty() ? "" : " or ") + kv::VarName(v);
        }
        return names;
    }
    }
}

// Turns a JSON value into a CSV cell: null gives an empty cell, a string its bare text without the
// quotes dump would add, a float the shortest text from Number, and an integer or any other value
// its dump.
std::string CsvText(const ordered_json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "true" : "false";
    }
    if (value.is_number_float()) {
        return Number(value.get<double>());
    }
    return value.dump();
}

// Checks in order that the file reads, then that it holds an exercise, then that its experiment
// solves. The first failure sets Status, Problem and Error; the first two return before anything
// is marked.
TMarked Mark(const std::string& file, const kv::TSolveOptions& options) {
    TMarked marked;
    marked.File = file;
    kv::TExperimentFile read;
    if (!kv::ReadExperimentFile(file, read, marked.Error)) {
        marked.Status = ExitNoInput;
        marked.Problem = "unreadable";
        return marked;
    }
    if (!read.State.Exercise) {
        marked.Status = ExitNoInput;
        marked.Problem = "not_an_exercise";
        marked.Error = "not an exercise (the file has no \"exercise\" part)";
        return marked;
    }
    // On a solve failure the copied exercise and the marking are kept, but Problem is set, so no
    // questions are written for the file.
    marked.Exercise = *read.State.Exercise;
    marked.Marking = kv::MarkExercise(read.State, options);
    switch (marked.Marking.Failure) {
    case kv::TMarkFailure::None:
        break;
    case kv::TMarkFailure::Singular:
        marked.Status = ExitSingular;
        marked.Problem = "singular";
        marked.Error = "the exercise's experiment cannot be solved: Singular matrix";
        break;
    case kv::TMarkFailure::NegativeFlow:
        marked.Status = ExitNegativeFlow;
        marked.Problem = "negative_flow";
        marked.Error = "the exercise's experiment cannot be solved: Negative flow arose during "
                       "computation";
        break;
    case kv::TMarkFailure::Error:
        marked.Status = ExitError;
        marked.Problem = "error";
        marked.Error = "the exercise's experiment cannot be solved: " + marked.Marking.Error;
        break;
    }
    return marked;
}

ordered_json QuestionJson(const kv::TQuestion& q, const kv::TAnswer* a,
                          const kv::TQuestionMark& m) {
    // answer and before_solution are null for a question the file did not answer.
    return {{"id", q.Id},
            {"kind", kv::QuestionKindName(q.Kind)},
            {"variable", kv::VarName(q.Var)},
            {"answer", AnswerJson(q, a)},
            {"correct", CorrectJson(q, m)},
            {"value", m.Value},
            {"right", m.Right},
            {"before_solution", a ? ordered_json(a->BeforeSolution) : ordered_json()}};
}

ordered_json FileJson(const TMarked& marked) {
    if (!marked.Problem.empty()) {
        return {{"file", marked.File}, {"status", marked.Problem}, {"error", marked.Error}};
    }
    ordered_json questions = ordered_json::array();
    const kv::TExercise& x = marked.Exercise;
    for (std::size_t i = 0; i < x.Questions.size(); ++i) {
        const kv::TQuestion& q = x.Questions[i];
        // Marks[i] is read as the mark of Questions[i]; AnswerTo gives null for an unanswered
        // question.
        questions.push_back(QuestionJson(q, x.AnswerTo(q.Id), marked.Marking.Marks[i]));
    }
    return {{"file", marked.File},
            {"status", "marked"},
            {"title", x.Title},
            {"method", x.Method},
            {"questions", questions},
            {"score", marked.Marking.Score},
            {"predicted", marked.Marking.Predicted},
            {"total", x.Questions.size()}};
}

// How many files answered each question right, the questions in the order
// they first appear.
struct TQuestionCount {
    std::string Id;
    int Right = 0;
    int Files = 0;
};

std::vector<TQuestionCount> Summary(const std::vector<TMarked>& files) {
    std::vector<TQuestionCount> counts;
    // place maps each id to its index in counts, so counts keeps first-appearance order while
    // lookups go by id.
    std::map<std::string, std::size_t> place;
    for (const TMarked& marked : files) {
        if (!marked.Problem.empty()) {
            continue;
        }
        for (std::size_t i = 0; i < marked.Exercise.Questions.size(); ++i) {
            const std::string& id = marked.Exercise.Questions[i].Id;
            // emplace adds only an unseen id. For two files asking q1,q2 and q2,q3, the counts
            // come out as q1 in 1 file, q2 in 2 and q3 in 1.
            const auto [it, added] = place.emplace(id, counts.size());
            if (added) {
                counts.push_back({id});
            }
            TQuestionCount& count = counts[it->second];
            ++count.Files;
            count.Right += marked.Marking.Marks[i].Right ? 1 : 0;
        }
    }
    return counts;
}

void WriteJson(const std::vector<TMarked>& files, std::ostream& out) {
    ordered_json list = ordered_json::array();
    for (const TMarked& marked : files) {
        list.push_back(FileJson(marked));
    }
    ordered_json summary = ordered_json::array();
    for (const TQuestionCount& c : Summary(files)) {
        summary.push_back({{"question", c.Id}, {"right", c.Right}, {"files", c.Files}});
    }
    // The summary goes in as the array's last element, after one element per file.
    list.push_back({{"summary", summary}});
    // Invalid UTF-8 in a title or an error is written with replacement characters instead of
    // making dump throw.
    out << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void WriteCsv(const std::vector<TMarked>& files, std::ostream& out) {
    // The keys of QuestionJson, in the order of the header's columns from question to
    // before_solution.
    const std::vector<std::string> fields{"id",      "kind",  "variable", "answer",
                                          "correct", "value", "right",    "before_solution"};
    WriteCsvRow(out,
                {"file", "status", "title", "question", "kind", "variable", "answer", "correct",
                 "value", "right", "before_solution", "score", "predicted", "error"});
    for (const TMarked& marked : files) {
        const ordered_json doc = FileJson(marked);
        if (!marked.Problem.empty()) {
            // A refused file takes one row: its problem as status, eleven empty cells and the
            // error, fourteen cells in all like the header.
            WriteCsvRow(out, {marked.File, marked.Problem, "", "", "", "", "", "", "", "", "", "",
                              "", marked.Error});
            continue;
        }
        for (const ordered_json& q : doc["questions"]) {
            // The three file columns, the eight question fields, then score, predicted and an
            // empty error make fourteen cells.
            std::vector<std::string> row{marked.File, "marked", marked.Exercise.Title};
            for (const std::string& field : fields) {
                row.push_back(CsvText(q[field]));
            }
            row.push_back(std::to_string(marked.Marking.Score));
            row.push_back(std::to_string(marked.Marking.Predicted));
            row.push_back("");
            WriteCsvRow(out, row);
        }
    }
    // An empty line ends the per-question table before the summary table's own header.
    out << "\r\n";
    WriteCsvRow(out, {"question", "right", "files"});
    for (const TQuestionCount& c : Summary(files)) {
        WriteCsvRow(out, {c.Id, std::to_string(c.Right), std::to_string(c.Files)});
    }
}

} // namespace

int MarkFiles(const std::vector<std::string>& files, const std::string& format, std::ostream& out,
              std::ostream& err, const kv::TSolveOptions& options) {
    std::vector<TMarked> marked;
    int status = ExitOk;
    for (const std::string& file : files) {
        marked.push_back(Mark(file, options));
        const TMarked& m = marked.back();
        if (m.Status != ExitOk) {
            err << "kvsolve: --mark '" << file << "': " << m.Error << '\n';
            // Only the first failure's status is kept; later failures are still reported on err.
            status = status == ExitOk ? m.Status : status;
        }
    }
    // Any format but "csv" is written as JSON.
    if (format == "csv") {
        WriteCsv(marked, out);
    } else {
        WriteJson(marked, out);
    }
    return status;
}

} // namespace kvsolve

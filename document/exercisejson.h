// The "exercise" part of an experiment file: the exercise's title,
// instructions, method, locks and questions, and the student's answers,
// written as JSON and read back strictly (every field checked), for the
// experiment file's reader and writer; kvsolve writes the same names.
#pragma once

#include "exercise.h"
#include "text.h"

#include <nlohmann/json.hpp>

#include <string>

namespace kv {

// A refused exercise part: where in the file, and why.
struct TExerciseProblem {
    std::string Place;
    TText Reason; // marked KV_TEXT_NOOP (model/text.h)
};

nlohmann::ordered_json ExerciseToJson(const TExercise& exercise);

// Reads the part found at place ("exercise"); a field that is not what it
// should be throws TExerciseProblem.
TExercise ExerciseFromJson(const nlohmann::json& value, const std::string& place);

// The kinds' and signs' names in the file ("largest-contribution", "up").
const char* QuestionKindName(TQuestionKind kind);
const char* SignName(TSign sign);

} // namespace kv

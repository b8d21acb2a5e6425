// The model's texts in the student's language: the Qt layer over model/text.h.
// Without a translation (kvsolve loads none) every text is its English.
#pragma once

#include "text.h"

#include <QString>
#include <string>

namespace kv {

// A composed text of the model (an explanation, a data-check message), each
// marked part and nested text translated, names and numbers as they are.
QString Translated(const TText& text);

// A word of the model's tables, as the model gives it in English (VarDesc,
// RowLabel, ColLabel, MethodCaption), translated.
QString TranslatedWord(const std::string& english);

} // namespace kv

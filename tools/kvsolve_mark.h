// kvsolve --mark: marks a class's handed-in exercise files. Each file's
// exercise is marked against its own experiment (database, closure and
// shocks as the file holds them) solved again with the exercise's method.
#pragma once

#include "solve.h"

#include <ostream>
#include <string>
#include <vector>

namespace kvsolve {

// Writes one entry per file and question, then the number of right answers
// per question, as JSON or as CSV (format "json" or "csv"); a file that
// cannot be read, holds no exercise or does not solve is reported with its
// reason on err and in the output, and marking goes on. Returns 0 when
// every file was marked, else the exit status of the first that was not.
// The solves write options' check file (--tem), none by default.
int MarkFiles(const std::vector<std::string>& files, const std::string& format, std::ostream& out,
              std::ostream& err, const kv::TSolveOptions& options = {});

} // namespace kvsolve

// The experiment file: an experiment written as a versioned, human-readable
// JSON document (suffix ".kvx"), and read back strictly: every field is
// checked, and a file that is not what it should be is refused with the
// place and the reason. Standard C++ and nlohmann-json only, so that the
// window and kvsolve read and write the same files.
#pragma once

#include "experiment.h"
#include "text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

inline constexpr const char* ExperimentFormatName = "WinVELMAR experiment";
inline constexpr int ExperimentFormatVersion = 1;
inline constexpr const char* ExperimentSuffix = ".kvx";
// Larger files are refused before they are read: an experiment takes a few
// kilobytes.
inline constexpr std::size_t MaxExperimentFileSize = 16u << 20;
// The limits of titles (MaxTitleChars, MaxSolutionTitleBytes), the ranges of
// entered cells and shocks and the methods a file holds are the model's:
// vocabulary.h.

struct TExperimentFile {
    TExperimentState State;
    int Page = 0; // the page shown when the experiment was saved
    // Recovery copies only: the file the experiment was last saved to.
    std::string SavedAs;
};

// The file's text: UTF-8 JSON, two-space indented, numbers written so that
// they read back bit for bit. program names the writer ("WinVELMAR 2.0.0").
std::string ExperimentToJson(const TExperimentFile& file, const std::string& program);

// Reads a file's text. On failure returns false, leaves file unchanged and
// sets error to the place and the reason ("shocks.t2: -150 is outside -99 to
// 500"): as a text of the model (model/text.h) that the window says in the
// student's language, or in English (kvsolve, the log). The texts of the file
// that the reason quotes are shown as PrintableText shows them.
bool ExperimentFromJson(const std::string& text, TExperimentFile& file, TText& error);
bool ExperimentFromJson(const std::string& text, TExperimentFile& file, std::string& error);

// Reads the file at path (at most MaxExperimentFileSize bytes) as
// ExperimentFromJson does; error also covers a file that cannot be read.
bool ReadExperimentFile(const std::string& path, TExperimentFile& file, TText& error);
bool ReadExperimentFile(const std::string& path, TExperimentFile& file, std::string& error);

// The reason a file of bytes is refused unread (above MaxExperimentFileSize).
TText ExperimentTooLarge(std::uintmax_t bytes);

// Writes text to path through a temporary file in the same folder that is
// renamed over path, so that a failed write leaves the old file whole; false
// with the reason in error. A symbolic link is written through to the file it
// names; what is not a regular file (a folder, a device, a pipe) and a file
// with further hard links are refused and left as they are; an existing
// file keeps its permissions (and its owner and group where the system lets
// the writer set them).
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);

// Whether s is well-formed UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF); at holds the offset of the first bad byte.
bool ValidUtf8(std::string_view s, std::size_t& at);
// Whether s holds a control character (U+0000 to U+001F, U+007F).
bool HasControlCharacter(std::string_view s);
// s as a message may show it: control characters written as \xNN, and when s
// is not UTF-8 every byte from 0x80 as well, so that a message never carries
// bytes a terminal or a JSON document cannot take.
std::string PrintableText(std::string_view s);

} // namespace kv

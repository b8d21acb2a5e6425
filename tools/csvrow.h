// RFC 4180 rows as kvsolve writes them: fields quoted where they need it,
// lines closed by CR LF.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kvsolve {

// A field of RFC 4180 text: quoted when it holds a comma, a quote or a line
// break, with each quote doubled.
inline std::string CsvField(std::string_view s) {
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(s);
    }
    std::string quoted = "\"";
    for (const char ch : s) {
        quoted += ch;
        if (ch == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

inline void WriteCsvRow(std::ostream& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out << (i > 0 ? "," : "") << CsvField(fields[i]);
    }
    out << "\r\n";
}

} // namespace kvsolve

/*
 * Finds the stored solution to compare against by its title, then builds one JSON document. For
 * every other stored solution, the document holds that solution's per-variable differences from
 * this base, in points and in per cent. Stores are indexed from 1, and Count is their size.
 */
#include "kvsolve_compare.h"

#include "comparison.h"

namespace kvsolve {

std::optional<nlohmann::ordered_json> DifferencesJson(const kv::TSolutionStore& S,
                                                      const std::string& base, std::string& why) {
    // from stays 0 while no title has matched. The loop condition stops at the first match, so
    // when two solutions are titled base, the earlier one is the base.
    int from = 0;
    for (int k = 1; k <= S.Count && from == 0; ++k) {
        if (S.Items(k).Soltitle == base) {
            from = k;
        }
    }
    if (from == 0) {
        std::string titles;
        for (int k = 1; k <= S.Count; ++k) {
            titles += (titles.empty() ? "" : ", ") + ("\"" + S.Items(k).Soltitle + "\"");
        }
        why = "no stored solution is titled \"" + base + "\" (" +
              (titles.empty() ? std::string("the file holds none") : "the file holds " + titles) +
              ")";
        return std::nullopt;
    }
    const kv::TSolution& b = S.Items(from);
    nlohmann::ordered_json solutions = nlohmann::ordered_json::array();
    for (int k = 1; k <= S.Count; ++k) {
        if (k == from) {
            continue;
        }
        const kv::TSolution& sol = S.Items(k);
        nlohmann::ordered_json points;
        nlohmann::ordered_json percent;
        for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
            const double value = sol.SolValue(v);
            const double was = b.SolValue(v);
            const auto p = kv::ResultDifference(v, value, was, kv::TDifferenceKind::Points);
            const auto q = kv::ResultDifference(v, value, was, kv::TDifferenceKind::Percent);
            // Where ResultDifference gives no value, the variable is written as JSON null rather
            // than left out.
            points[kv::VarName(v)] = p ? nlohmann::ordered_json(*p) : nlohmann::ordered_json();
            percent[kv::VarName(v)] = q ? nlohmann::ordered_json(*q) : nlohmann::ordered_json();
        }
        solutions.push_back({{"title", sol.Soltitle},
                             {"method", sol.Method},
                             {"points", points},
                             {"percent", percent}});
    }
    return nlohmann::ordered_json{
        {"base", b.Soltitle}, {"base_solution", from}, {"solutions", solutions}};
}

} // namespace kvsolve

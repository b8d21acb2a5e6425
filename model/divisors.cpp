/*
 * Finds the divisors of the coefficient tableau that a derived database leaves at zero or at
 * rounding noise, and phrases each one as a message naming its cells and the reason.
 * UndefinedCoefficients forms twelve divisors in a fixed order, tests each magnitude against
 * RoundingNoiseLimit, and words each failing one with Predicate. UndefinedCoefficientsAfterEdit
 * runs the same test on a re-derived copy with one cell changed, and UndefinedCoefficientsText
 * joins the English messages.
 */
#include "divisors.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Rows 1 to 9 in words (the grid splits "Domestic goods 2" and the make matrix
// over two label cells).
const char* const RowNames[] = {KV_TEXT_NOOP("kv", "Domestic 1"),
                                KV_TEXT_NOOP("kv", "Domestic 2"),
                                KV_TEXT_NOOP("kv", "Imported 1"),
                                KV_TEXT_NOOP("kv", "Imported 2"),
                                KV_TEXT_NOOP("kv", "Labour"),
                                KV_TEXT_NOOP("kv", "Capital"),
                                KV_TEXT_NOOP("kv", "Totals"),
                                KV_TEXT_NOOP("kv", "Make matrix good 1"),
                                KV_TEXT_NOOP("kv", "Make matrix good 2")};

// A word of the database's tables (its source is marked where it is defined).
TText Word(const std::string& english) {
    return TText(english.c_str());
}

// One candidate divisor: value is the number tested against the noise limit, cells are the cells
// it is formed from and that the message names, and subject and reason are the two halves of the
// message.
struct Divisor {
    double value;
    std::vector<std::pair<int, int>> cells;
    TText subject;
    TText reason;
};

// The wording depends on the cells' current values. One cell gives "would be 0". Several cells
// that are each exactly 0 give "would both be 0" for two and "would all be 0" for more. Cells that
// only cancel, e.g. 2 and -2, give "would add up to 0".
TText Predicate(const Data_Real& D, const std::vector<std::pair<int, int>>& cells, TText subject) {
    const char* predicate = KV_TEXT_NOOP("kv", "%1 would be 0");
    if (cells.size() > 1) {
        const bool allZero = std::all_of(cells.begin(), cells.end(), [&D](const auto& cell) {
            return D(cell.first, cell.second) == 0.0;
        });
        predicate = !allZero            ? KV_TEXT_NOOP("kv", "%1 would add up to 0")
                    : cells.size() == 2 ? KV_TEXT_NOOP("kv", "%1 would both be 0")
                                        : KV_TEXT_NOOP("kv", "%1 would all be 0");
    }
    return TText(predicate).Arg(std::move(subject));
}

// The input shares of good g (1 or 2) in industry j: domestic over domestic
// plus imported, as the tableau forms them.
Divisor InputShares(const Data_Real& D, int g, int j) {
    // Domestic good g is row g and imported good g is row g + 2, so g = 2 reads rows 2 and 4.
    const int dom = g;
    const int imp = g + 2;
    return {D(imp, j) + D(dom, j),
            {{dom, j}, {imp, j}},
            TText(KV_TEXT_NOOP("kv", "%1 and %2 of %3"))
                .Arg(TText(RowNames[dom - 1]))
                .Arg(TText(RowNames[imp - 1]))
                .Arg(Word(ColLabel(j))),
            TText(KV_TEXT_NOOP("kv", "Industry %1 would use no good %2 at all: its input shares "
                                     "are undefined"))
                .Arg(j)
                .Arg(g)};
}

} // namespace

TText TUndefinedCoefficient::Message() const {
    return TText(KV_TEXT_NOOP("kv", "%1. %2.")).Arg(CellText).Arg(Reason);
}

// Rows 10 and 11 are the export rows of goods 1 and 2 (good = r - 9). In those rows column 1 is
// the subsidy, column 4 is the elasticity, and any other column is named as part of the export
// block. Rows 1 to 9 index RowNames, e.g. (3, 1) gives "Imported 1, Ind. 1".
TText DataCellNameText(int r, int c) {
    if (r == 10 || r == 11) {
        const int good = r - 9;
        if (c == 1) {
            return TText(KV_TEXT_NOOP("kv", "Export subsidy of good %1")).Arg(good);
        }
        if (c == 4) {
            return TText(KV_TEXT_NOOP("kv", "Export elasticity of good %1")).Arg(good);
        }
        return TText(KV_TEXT_NOOP("kv", "Export block of good %1, %2"))
            .Arg(good)
            .Arg(Word(ColLabel(c)));
    }
    return TText::Joined({TText(RowNames[r - 1]), Word(ColLabel(c))}, ", ");
}

std::string DataCellName(int r, int c) {
    return DataCellNameText(r, c).English();
}

std::vector<TUndefinedCoefficient> UndefinedCoefficients(const Data_Real& D) {
    // Purchases of each imported good are the row total less its column 5 entry; DeriveData makes
    // that total the sum of columns 1 to 5. E1 and E2 are each good's exports plus its export
    // subsidy.
    const double u1 = D(3, 6) - D(3, 5);
    const double u2 = D(4, 6) - D(4, 5);
    const double E1 = D(1, 4) + D(10, 1);
    const double E2 = D(2, 4) + D(11, 1);
    // A sum of derived cells can cancel to rounding noise, a divisor as
    // meaningless as 0. The database update divides by the purchases of each
    // imported good as well, summed from the cells rather than from the row
    // total.
    const double limit = RoundingNoiseLimit(D);
    // Either form alone sets the flag. The flag then becomes a divisor of 0 or 1, so the common
    // test below reports it like any other divisor.
    const bool noImports1 = std::fabs(u1) <= limit || D(10, 3) == 0.0;
    const bool noImports2 = std::fabs(u2) <= limit || D(11, 3) == 0.0;

    const Divisor divisors[] = {
        InputShares(D, 1, 1),
        InputShares(D, 2, 1),
        InputShares(D, 1, 2),
        InputShares(D, 2, 2),
        {D(7, 1),
         {{7, 1}},
         TText(KV_TEXT_NOOP("kv", "Totals of Ind. 1")),
         TText(KV_TEXT_NOOP(
             "kv", "Industry 1 would have no costs at all: its cost shares are undefined"))},
        {D(7, 2),
         {{7, 2}},
         TText(KV_TEXT_NOOP("kv", "Totals of Ind. 2")),
         TText(KV_TEXT_NOOP(
             "kv", "Industry 2 would have no costs at all: its cost shares are undefined"))},
        {D(1, 6),
         {{1, 6}},
         TText(KV_TEXT_NOOP("kv", "Row totals of Domestic 1")),
         TText(KV_TEXT_NOOP(
             "kv", "Domestic good 1 would have no sales at all: its sales shares are undefined"))},
        {D(2, 6),
         {{2, 6}},
         TText(KV_TEXT_NOOP("kv", "Row totals of Domestic 2")),
         TText(KV_TEXT_NOOP(
             "kv", "Domestic good 2 would have no sales at all: its sales shares are undefined"))},
        {D(3, 6) + D(4, 6),
         {{3, 6}, {4, 6}},
         TText(KV_TEXT_NOOP("kv", "Row totals of Imported 1 and Imported 2")),
         TText(KV_TEXT_NOOP("kv",
                            "There would be no imports at all: the import shares are undefined"))},
        {noImports1 ? 0.0 : 1.0,
         {{3, 1}, {3, 2}, {3, 3}},
         TText(KV_TEXT_NOOP("kv", "Imported 1 of Ind. 1, Ind. 2 and Households")),
         TText(KV_TEXT_NOOP(
             "kv", "Nobody would buy imported good 1: its purchase shares are undefined"))},
        {noImports2 ? 0.0 : 1.0,
         {{4, 1}, {4, 2}, {4, 3}},
         TText(KV_TEXT_NOOP("kv", "Imported 2 of Ind. 1, Ind. 2 and Households")),
         TText(KV_TEXT_NOOP(
             "kv", "Nobody would buy imported good 2: its purchase shares are undefined"))},
        {E1 + E2,
         {{1, 4}, {10, 1}, {2, 4}, {11, 1}},
         TText(KV_TEXT_NOOP("kv",
                            "Exports of Domestic 1 and Domestic 2 with their export subsidies")),
         TText(KV_TEXT_NOOP("kv",
                            "There would be no exports at all: the export shares are undefined"))},
    };

    std::vector<TUndefinedCoefficient> problems;
    for (const Divisor& d : divisors) {
        // The test is less-or-equal, so an exact 0 counts even when the limit is 0, as it is when
        // rows 1 to 9 are all 0.
        if (std::fabs(d.value) <= limit) {
            problems.push_back({d.cells, Predicate(D, d.cells, d.subject), d.reason});
        }
    }
    return problems;
}

std::vector<TUndefinedCoefficient> UndefinedCoefficientsAfterEdit(const Data_Real& D, int r, int c,
                                                                  double value) {
    // Only the copy is changed and re-derived, so D stays as it was. DeriveData's negative-flow
    // result is not used here; only the divisors are checked.
    Data_Real edited = D;
    edited(r, c) = value;
    DeriveData(edited);
    return UndefinedCoefficients(edited);
}

std::string UndefinedCoefficientsText(const std::vector<TUndefinedCoefficient>& problems,
                                      const std::string& lineBreak) {
    // The line break goes only between messages, never before the first or after the last. No
    // problems give an empty string.
    std::string text;
    for (const TUndefinedCoefficient& p : problems) {
        if (!text.empty()) {
            text += lineBreak;
        }
        text += p.Message().English();
    }
    return text;
}

} // namespace kv

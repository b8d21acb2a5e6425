/*
 * Fills the 39-equation coefficient tableau from a database, and records once which cells that
 * fill writes. FillTableau is a template that runs on two kinds of target: the real Tableau_Real,
 * and TEntryRecorder, which only marks the cells it touches. RecordPattern runs it once on the
 * default database to build the pattern that TableauPattern caches for every later call.
 * BuildTableau zeroes every cell and then fills, while RefillTableau rewrites only the pattern's
 * cells and relies on the rest still being 0 from an earlier BuildTableau. Both finish with
 * CheckEntries, which uses the pattern to test only the written cells for values that are not
 * finite.
 */
#include "tableau.h"

#include "errors.h"

#include <algorithm>
#include <cmath>

namespace kv {

// Only an exactly zero divisor takes the default; a tiny non-zero one still goes through
// FastCheckedDiv. Example: SafeRatio(3, 0, 0.5) gives 0.5, and SafeRatio(3, 6, 0.5) also gives
// 0.5, but by division.
double SafeRatio(double num, double den, double dflt) {
    if (den == 0.0) {
        return dflt;
    }
    return FastCheckedDiv(num, den);
}

namespace {

// The coefficients of database D, each written once into M(i, v); the entries
// not written are 0. Matrix is the tableau itself or the recorder of the
// entries written.
template <class Matrix> void FillTableau(const Data_Real& D, Matrix& M) {
    using namespace var;
    // Every coefficient is computed into a local before it is written, and FillTableau never
    // branches on the data to choose a cell, so every database writes the same cells;
    // TEntryRecorder and RefillTableau depend on this.
    const double H = D(7, 3);
    // The three shares fall back to 0.25 when H is exactly 0.
    const double S11 = SafeRatio(D(1, 3), H, 0.25);
    const double S21 = SafeRatio(D(2, 3), H, 0.25);
    const double S12 = SafeRatio(D(3, 3), H, 0.25);
    // S22 is the remainder, so the four shares add up to 1 in exact arithmetic. With H = 0 the
    // three defaults give S22 = 1 - 0.75 = 0.25.
    const double S22 = 1 - S11 - S21 - S12;
    // Each pair shares one denominator, so both take 0.5 when the sum is exactly 0, and otherwise
    // the pair adds up to 1.
    const double sd1 = SafeRatio(D(1, 3), D(1, 3) + D(3, 3), 0.5);
    const double si1 = SafeRatio(D(3, 3), D(1, 3) + D(3, 3), 0.5);
    const double sd2 = SafeRatio(D(2, 3), D(2, 3) + D(4, 3), 0.5);
    const double si2 = SafeRatio(D(4, 3), D(2, 3) + D(4, 3), 0.5);
    // Reciprocals; 1000 is used when D(10, 4) or D(11, 4) is exactly 0.
    const double r1 = SafeRatio(1, D(10, 4), 1000);
    const double r2 = SafeRatio(1, D(11, 4), 1000);
    const double q1 = SafeRatio(D(9, 1), D(7, 1), 0.5);
    const double q2 = SafeRatio(D(9, 2), D(7, 2), 0.5);
    // These four shares have no default: a zero sum raises EZeroDivide, or EInvalidOp when both
    // terms are 0, and the tableau is left incomplete.
    const double a11 = FastCheckedDiv(D(3, 1), D(3, 1) + D(1, 1));
    const double a21 = FastCheckedDiv(D(4, 1), D(4, 1) + D(2, 1));
    const double a12 = FastCheckedDiv(D(3, 2), D(3, 2) + D(1, 2));
    const double a22 = FastCheckedDiv(D(4, 2), D(4, 2) + D(2, 2));
    const double b1 = SafeRatio(D(6, 1), D(5, 1) + D(6, 1), 0.5);
    const double b2 = SafeRatio(D(6, 2), D(5, 2) + D(6, 2), 0.5);
    const double T1 = D(7, 1);
    const double T2 = D(7, 2);
    const double R1 = D(1, 6);
    const double R2 = D(2, 6);
    // R1 and R2 get a default only here; the plain divisions of rows 29 and 30 by the same values
    // raise when they are 0.
    const double g1 = SafeRatio(D(8, 1), R1, 0.5);
    const double g2 = SafeRatio(D(9, 1), R2, 0.5);
    const double h = SafeRatio(D(5, 1), D(5, 1) + D(5, 2), 0.5);
    // MT, u1 and u2 serve as divisors in row 34, and ET in row 35, so each must be non-zero there
    // or the fill raises.
    const double MT = D(3, 6) + D(4, 6);
    const double u1 = D(3, 6) - D(3, 5);
    const double u2 = D(4, 6) - D(4, 5);
    const double E1 = D(1, 4) + D(10, 1);
    const double E2 = D(2, 4) + D(11, 1);
    const double ET = E1 + E2;

    // Household demands.
    M(1, x11_3) = 1;
    // Rows 1 to 4 follow one pattern: the row's own variable, minus c_, and each price weighted by
    // its share, with 1 added on the row's own price and sd or si taken off the two prices of its
    // pair. Example with all shares 0.25 and sd1 = si1 = 0.5: M(1, p11) = 1 + 0.25 - 0.5 = 0.75.
    M(1, c_) = -1;
    M(1, p11) = 1 + S11 - sd1;
    M(1, p12) = S12 - si1;
    M(1, p21) = S21;
    M(1, p22) = S22;

    M(2, x12_3) = 1;
    M(2, c_) = -1;
    M(2, p11) = S11 - sd1;
    M(2, p12) = 1 + S12 - si1;
    M(2, p21) = S21;
    M(2, p22) = S22;

    M(3, x21_3) = 1;
    M(3, c_) = -1;
    M(3, p11) = S11;
    M(3, p12) = S12;
    M(3, p21) = 1 + S21 - sd2;
    M(3, p22) = S22 - si2;

    M(4, x22_3) = 1;
    M(4, c_) = -1;
    M(4, p11) = S11;
    M(4, p12) = S12;
    M(4, p21) = S21 - sd2;
    M(4, p22) = 1 + S22 - si2;

    // Export demands.
    M(5, ps11) = 1;
    M(5, f11_4) = -1;
    M(5, x11_4) = r1;

    M(6, ps21) = 1;
    M(6, f21_4) = -1;
    M(6, x21_4) = r2;

    // Split of each industry's output between the two goods.
    M(7, y11_1) = 1;
    // In each pair of rows 7/8 and 9/10, the two price coefficients carry q or 1 - q, with the
    // signs swapped between the rows.
    M(7, z1) = -1;
    M(7, p11) = -q1;
    M(7, p21) = q1;

    M(8, y21_1) = 1;
    M(8, z1) = -1;
    M(8, p11) = 1 - q1;
    M(8, p21) = -(1 - q1);

    M(9, y11_2) = 1;
    M(9, z2) = -1;
    M(9, p11) = -q2;
    M(9, p21) = q2;

    M(10, y21_2) = 1;
    M(10, z2) = -1;
    M(10, p11) = 1 - q2;
    M(10, p21) = -(1 - q2);

    // Input demands of industry 1.
    M(11, x11_1) = 1;
    // Rows 11 to 22 come in pairs whose two price coefficients have opposite signs; within a pair
    // the weights are a and 1 - a, or b and 1 - b.
    M(11, z1) = -1;
    M(11, p11) = a11;
    M(11, p12) = -a11;

    M(12, x12_1) = 1;
    M(12, z1) = -1;
    M(12, p11) = -(1 - a11);
    M(12, p12) = 1 - a11;

    M(13, x21_1) = 1;
    M(13, z1) = -1;
    M(13, p21) = a21;
    M(13, p22) = -a21;

    M(14, x22_1) = 1;
    M(14, z1) = -1;
    M(14, p21) = -(1 - a21);
    M(14, p22) = 1 - a21;

    M(15, x31_1) = 1;
    M(15, z1) = -1;
    M(15, p31) = b1;
    M(15, p32_1) = -b1;

    M(16, x32_1) = 1;
    M(16, z1) = -1;
    M(16, p31) = -(1 - b1);
    M(16, p32_1) = 1 - b1;

    // Input demands of industry 2.
    M(17, x11_2) = 1;
    M(17, z2) = -1;
    M(17, p11) = a12;
    M(17, p12) = -a12;

    M(18, x12_2) = 1;
    M(18, z2) = -1;
    M(18, p11) = -(1 - a12);
    M(18, p12) = 1 - a12;

    M(19, x21_2) = 1;
    M(19, z2) = -1;
    M(19, p21) = a22;
    M(19, p22) = -a22;

    M(20, x22_2) = 1;
    M(20, z2) = -1;
    M(20, p21) = -(1 - a22);
    M(20, p22) = 1 - a22;

    M(21, x31_2) = 1;
    M(21, z2) = -1;
    M(21, p31) = b2;
    M(21, p32_2) = -b2;

    M(22, x32_2) = 1;
    M(22, z2) = -1;
    M(22, p31) = -(1 - b2);
    M(22, p32_2) = 1 - b2;

    // Zero pure profits.
    M(23, p11) = FastCheckedDiv(D(8, 1) - D(1, 1), T1);
    // Row 23 divides each cell by T1 = D(7, 1) with no default, so a zero T1 raises at the row's
    // first division.
    M(23, p12) = FastCheckedDiv(-D(3, 1), T1);
    M(23, p21) = FastCheckedDiv(D(9, 1) - D(2, 1), T1);
    M(23, p22) = FastCheckedDiv(-D(4, 1), T1);
    M(23, p31) = FastCheckedDiv(-D(5, 1), T1);
    M(23, p32_1) = FastCheckedDiv(-D(6, 1), T1);

    M(24, p11) = FastCheckedDiv(D(8, 2) - D(1, 2), T2);
    M(24, p12) = FastCheckedDiv(-D(3, 2), T2);
    M(24, p21) = FastCheckedDiv(D(9, 2) - D(2, 2), T2);
    M(24, p22) = FastCheckedDiv(-D(4, 2), T2);
    M(24, p31) = FastCheckedDiv(-D(5, 2), T2);
    M(24, p32_2) = FastCheckedDiv(-D(6, 2), T2);

    // Foreign and domestic prices.
    M(25, ps11) = 1;
    M(25, phi) = 1;
    M(25, v1) = 1;
    M(25, p11) = -1;

    M(26, ps21) = 1;
    M(26, phi) = 1;
    M(26, v2) = 1;
    M(26, p21) = -1;

    M(27, ps12) = 1;
    M(27, phi) = 1;
    M(27, t1) = 1;
    M(27, p12) = -1;

    M(28, ps22) = 1;
    M(28, phi) = 1;
    M(28, t2) = 1;
    M(28, p22) = -1;

    // Market clearing for the domestic goods.
    M(29, x11_3) = FastCheckedDiv(-D(1, 3), R1);
    // The use entries are the good's cells over R1 with a minus sign, while the two output entries
    // use g1 and 1 - g1.
    M(29, x11_4) = FastCheckedDiv(-D(1, 4), R1);
    M(29, y11_1) = g1;
    M(29, y11_2) = 1 - g1;
    M(29, x11_1) = FastCheckedDiv(-D(1, 1), R1);
    M(29, x11_2) = FastCheckedDiv(-D(1, 2), R1);

    M(30, x21_3) = FastCheckedDiv(-D(2, 3), R2);
    M(30, x21_4) = FastCheckedDiv(-D(2, 4), R2);
    M(30, y21_1) = g2;
    M(30, y21_2) = 1 - g2;
    M(30, x21_1) = FastCheckedDiv(-D(2, 1), R2);
    M(30, x21_2) = FastCheckedDiv(-D(2, 2), R2);

    // Employment and capital supply.
    M(31, x31_1) = h;
    M(31, x31_2) = 1 - h;
    M(31, l_) = -1;

    M(32, x32_1) = 1;
    M(32, k1) = -1;

    M(33, x32_2) = 1;
    M(33, k2) = -1;

    // Aggregate imports and exports in foreign currency.
    const double share1 = FastCheckedDiv(D(3, 6), MT);
    // share1 and share2 split MT between the two import cells and weight the ratios of each use in
    // row 34.
    const double share2 = FastCheckedDiv(D(4, 6), MT);
    M(34, m_) = 1;
    M(34, ps12) = FastCheckedDiv(-D(3, 6), MT);
    M(34, ps22) = FastCheckedDiv(-D(4, 6), MT);
    // Both the ratio and the product are checked, so an overflowing product raises here and not
    // later in CheckEntries.
    M(34, x12_1) = -FastCheckedResult(share1 * FastCheckedDiv(D(3, 1), u1));
    M(34, x12_2) = -FastCheckedResult(share1 * FastCheckedDiv(D(3, 2), u1));
    M(34, x12_3) = -FastCheckedResult(share1 * FastCheckedDiv(D(3, 3), u1));
    M(34, x22_1) = -FastCheckedResult(share2 * FastCheckedDiv(D(4, 1), u2));
    M(34, x22_2) = -FastCheckedResult(share2 * FastCheckedDiv(D(4, 2), u2));
    M(34, x22_3) = -FastCheckedResult(share2 * FastCheckedDiv(D(4, 3), u2));

    // exportShare1 is minus E1's share of ET. Example: E1 = 30 and ET = 100 give -0.3, so ps11 and
    // x11_4 get -0.3, and ps21 and x21_4 get -1 + 0.3 = -0.7.
    const double exportShare1 = FastCheckedDiv(-E1, ET);
    M(35, e_) = 1;
    M(35, ps11) = exportShare1;
    M(35, x11_4) = exportShare1;
    M(35, ps21) = -1 - exportShare1;
    M(35, x21_4) = -1 - exportShare1;

    // Balance of trade, in money units.
    M(36, delB) = 1;
    // These two products are not checked here; CheckEntries catches them if they are not finite.
    M(36, m_) = MT / 100;
    M(36, e_) = -ET / 100;

    // Consumer prices, wage indexation and real consumption.
    M(37, cpi) = 1;
    M(37, p11) = -S11;
    M(37, p12) = -S12;
    M(37, p21) = -S21;
    M(37, p22) = -S22;

    M(38, p31) = 1;
    M(38, cpi) = -1;
    M(38, f31) = -1;

    M(39, cR) = 1;
    M(39, cpi) = 1;
    M(39, c_) = -1;
}

// The entries that FillTableau writes, whatever the database.
struct TEntryRecorder {
    // One flag for each cell, laid out like Tableau_Real::Cells, so a flag's index is the cell's
    // index.
    std::array<bool, NumEqs * NumVars> Written{};
    double Sink = 0;

    // Every write lands on the single Sink; only which cell was addressed is kept, never the
    // value.
    double& operator()(Equation i, Variable v) {
        Written[static_cast<std::size_t>((i - 1) * NumVars + (v - 1))] = true;
        return Sink;
    }
};

// The database only has to let FillTableau run to the end; its values do not decide which cells
// are written.
TTableauPattern RecordPattern() {
    Data_Real D;
    DefaultData(D);
    TEntryRecorder recorder;
    FillTableau(D, recorder);
    TTableauPattern pattern;
    // The nested loops give Entries in row order and, within a row, in variable order.
    for (Equation i = 1; i <= NumEqs; ++i) {
        for (Variable v = 1; v <= NumVars; ++v) {
            const auto cell = static_cast<std::size_t>((i - 1) * NumVars + (v - 1));
            if (recorder.Written[cell]) {
                pattern.Entries.push_back({i, v, cell});
            }
        }
    }
    // stable_sort keeps the row order among the entries of one variable, which gives ByVar its
    // order by variable, then by row.
    pattern.ByVar = pattern.Entries;
    std::stable_sort(pattern.ByVar.begin(), pattern.ByVar.end(),
                     [](const TTableauEntry& a, const TTableauEntry& b) { return a.Var < b.Var; });
    return pattern;
}

// Sums and differences of finite shares can still overflow with extreme data:
// the first entry that is not finite raises its error, row by row.
void CheckEntries(const Tableau_Real& M) {
    // Only pattern cells are tested, because every other cell is 0 after BuildTableau.
    const std::vector<TTableauEntry>& entries = TableauPattern().Entries;
    bool finite = true;
    // The first pass has no early exit and raises nothing, so the usual all-finite case costs one
    // flag.
    for (const TTableauEntry& e : entries) {
        finite &= std::isfinite(M.Cells[e.Cell]);
    }
    if (!finite) {
        // The second pass runs only after a failure and goes in row order, so the error raised is
        // that of the first entry that is not finite.
        for (const TTableauEntry& e : entries) {
            CheckedResult(M.Cells[e.Cell]);
        }
    }
}

} // namespace

const TTableauPattern& TableauPattern() {
    // Built on first use; the language makes this initialization happen once, even when several
    // threads call at the same time.
    static const TTableauPattern pattern = RecordPattern();
    return pattern;
}

void BuildTableau(const Data_Real& D, Tableau_Real& M) {
    // Zeroing first is required because FillTableau writes only the pattern's cells.
    M.Cells.fill(0.0);
    FillTableau(D, M);
    CheckEntries(M);
}

// No zeroing here: the cells outside the pattern must still be 0 from an earlier BuildTableau, and
// every pattern cell is overwritten, so no value from the previous database survives.
void RefillTableau(const Data_Real& D, Tableau_Real& M) {
    FillTableau(D, M);
    CheckEntries(M);
}

} // namespace kv

#include "solve.h"

#include "errors.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace kv {

namespace {

// The check file ----------------------------------------------------------

// The check file of one solve: every database update hands it its report.
// The file is rewritten in place, and a report that it holds already is not
// written again, so that a solve whose steps all report the same touches the
// disk once. (Emptying a file and writing it again in the same opening makes
// some file systems flush it at once.)
class TCheckFile {
public:
    explicit TCheckFile(std::string path) : FPath(std::move(path)) {}

    // Makes the file hold report; raises EInOutError when it cannot.
    void Write(const std::string& report);

private:
    // The file's full name and the system's reason, for the message of a
    // failed create or write.
    std::string Failure(const char* what, int error) const;

    std::string FPath;
    std::string FHeld;   // what the file holds, once this solve has written it
    bool FKnown = false; // whether FHeld is known
};

std::string TCheckFile::Failure(const char* what, int error) const {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(FPath, ec);
    if (ec) {
        path = FPath;
    }
    return std::string(what) + " " + path.string() + ": " +
           (error != 0 ? std::generic_category().message(error) : "unknown error");
}

void TCheckFile::Write(const std::string& report) {
    if (FPath.empty() || (FKnown && report == FHeld)) {
        return;
    }
    errno = 0;
    std::FILE* file = std::fopen(FPath.c_str(), "r+b"); // an existing file, kept as it is
    if (file == nullptr) {
        errno = 0;
        file = std::fopen(FPath.c_str(), "wb");
        if (file == nullptr) {
            throw EInOutError(Failure("Cannot create file", errno));
        }
    }
    std::setvbuf(file, nullptr, _IONBF, 0); // a few bytes: straight to the file
    // The file's length, -1 when it has none (a pipe); a device has 0. A file
    // as long as the report is read and compared with it.
    long length = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    bool same = false;
    if (length >= 0 && static_cast<std::size_t>(length) == report.size()) {
        std::string held(report.size(), '\0');
        same = std::fseek(file, 0, SEEK_SET) == 0 &&
               std::fread(held.data(), 1, held.size(), file) == held.size() && held == report;
    }
    errno = 0;
    bool written = true;
    if (!same) {
        written = (length < 0 || std::fseek(file, 0, SEEK_SET) == 0) &&
                  std::fwrite(report.data(), 1, report.size(), file) == report.size() &&
                  std::fflush(file) == 0;
    }
    int error = errno;
    if (written && length > 0 && static_cast<std::size_t>(length) > report.size()) {
        std::error_code ec;
        std::filesystem::resize_file(FPath, report.size(), ec);
        if (ec) {
            written = false;
            error = ec.value();
        }
    }
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) {
        error = errno;
    }
    if (!closed || !written) {
        throw EInOutError(Failure("Cannot write file", error));
    }
    FHeld = report;
    FKnown = true;
}

// The database update ---------------------------------------------------------

// A flow that is a price times a quantity grows by the sum of the two changes.
void Grow(Data_Real& D, int r, int c, double a, double b) {
    D(r, c) = FastCheckedResult(0.01 * D(r, c) * (100 + a + b));
}

std::string FormatCheck(const char* label, double remembered, double recomputed) {
    char line[128];
    std::snprintf(line, sizeof line, "%s%12.4f%12.4f\r\n", label, remembered, recomputed);
    return line;
}

bool Update(Data_Real& D, const Variable_Real& S, TCheckFile& checkFile) {
    using namespace var;
    Grow(D, 1, 1, S(p11), S(x11_1));
    Grow(D, 1, 2, S(p11), S(x11_2));
    Grow(D, 1, 3, S(p11), S(x11_3));
    Grow(D, 1, 4, S(p11), S(x11_4));
    Grow(D, 2, 1, S(p21), S(x21_1));
    Grow(D, 2, 2, S(p21), S(x21_2));
    Grow(D, 2, 3, S(p21), S(x21_3));
    Grow(D, 2, 4, S(p21), S(x21_4));
    Grow(D, 3, 1, S(p12), S(x12_1));
    Grow(D, 3, 2, S(p12), S(x12_2));
    Grow(D, 3, 3, S(p12), S(x12_3));
    Grow(D, 4, 1, S(p22), S(x22_1));
    Grow(D, 4, 2, S(p22), S(x22_2));
    Grow(D, 4, 3, S(p22), S(x22_3));
    Grow(D, 5, 1, S(x31_1), S(p31));
    Grow(D, 5, 2, S(x31_2), S(p31));
    Grow(D, 6, 1, S(x32_1), S(p32_1));
    Grow(D, 6, 2, S(x32_2), S(p32_2));
    Grow(D, 8, 1, S(y11_1), S(p11));
    Grow(D, 8, 2, S(y11_2), S(p11));
    Grow(D, 9, 1, S(y21_1), S(p21));
    Grow(D, 9, 2, S(y21_2), S(p21));
    const double exp1 = D(1, 4);
    const double exp2 = D(2, 4);
    const double cap1 = D(6, 1);
    const double cap2 = D(6, 2);

    // Exports less subsidy, and the subsidies that reconcile them with exports.
    D(10, 2) = FastCheckedResult(0.01 * D(10, 2) * (100 + S(x11_4) + S(p11) - S(v1)));
    D(11, 2) = FastCheckedResult(0.01 * D(11, 2) * (100 + S(x21_4) + S(p21) - S(v2)));
    D(10, 1) = D(1, 4) - D(10, 2);
    D(11, 1) = D(2, 4) - D(11, 2);

    // Purchases of imports and their growth.
    const double oldImp1 = D(10, 3);
    const double oldImp2 = D(11, 3);
    D(10, 3) = D(3, 1) + D(3, 2) + D(3, 3);
    D(11, 3) = D(4, 1) + D(4, 2) + D(4, 3);
    const double g1 = FastCheckedResult((FastCheckedDiv(D(10, 3), oldImp1) - 1) * 100);
    const double g2 = FastCheckedResult((FastCheckedDiv(D(11, 3), oldImp2) - 1) * 100);

    // Imports before duty, and the duty as the difference.
    D(3, 6) = FastCheckedResult(0.01 * D(3, 6) * (100 + g1 - S(t1)));
    D(4, 6) = FastCheckedResult(0.01 * D(4, 6) * (100 + g2 - S(t2)));
    D(3, 5) = D(3, 6) - D(10, 3);
    D(4, 5) = D(4, 6) - D(11, 3);

    const bool negativeFlow = DeriveData(D);
    for (double v : D.Cells) {
        FastCheckedResult(v);
    }

    // The four residuals restate the zero-profit and market-clearing equations
    // in money terms; a difference means the step was not a solution of them.
    struct Check {
        const char* label;
        double remembered;
        double recomputed;
    };
    const Check checks[] = {{"cap1 update error", cap1, D(6, 1)},
                            {"cap2 update error", cap2, D(6, 2)},
                            {"exp1 update error", exp1, D(1, 4)},
                            {"exp2 update error", exp2, D(2, 4)}};
    std::string report;
    for (const Check& ck : checks) {
        if (std::fabs(ck.remembered - ck.recomputed) > 0.000001) {
            report += FormatCheck(ck.label, ck.remembered, ck.recomputed);
        }
    }
    checkFile.Write(report);
    return negativeFlow;
}

// The elimination -------------------------------------------------------------

using Mask = std::uint64_t;
static_assert(NumEndo <= 64, "a row or column of a step's system fits in one mask");

constexpr Mask Bit(std::size_t j) {
    return Mask{1} << j;
}

// Where a step's system may have non-zero entries: every entry that is
// non-zero and perhaps a few that are 0, as a mask by row (bit j for column
// j + 1) and the same by column (bit k for row k + 1).
struct TSparsity {
    std::array<Mask, NumEndo> Row{};
    std::array<Mask, NumEndo> Col{};

    void Add(std::size_t k, std::size_t j) {
        Row[k] |= Bit(j);
        Col[j] |= Bit(k);
    }
};

TSparsity SparsityOf(const SquareMatrix& A) {
    TSparsity s;
    for (std::size_t k = 0; k < NumEndo; ++k) {
        for (std::size_t j = 0; j < NumEndo; ++j) {
            if (A.Items[k].Items[j] != 0.0) {
                s.Add(k, j);
            }
        }
    }
    return s;
}

// The row of the pivot of each column, from 0.
using TPivotRows = std::array<std::size_t, NumEndo>;

// The elimination with the pivot chosen along the row. For each row i in
// turn: the pivot column p is the first column where |A(i,j)| is largest; a
// largest value of at most 0.000001 makes the system singular. Every other
// row k with A(k,p) != 0 becomes row k minus f times row i, with f = A(k,p) /
// A(i,p), in the columns where row i is non-zero (elsewhere the operation
// would subtract zero), and A(k,p) becomes exactly 0; rowOp(k, i, f) applies
// the same operation to the right-hand sides.
//
// Only entries that may be non-zero are visited: the search of row i looks
// at the columns of its pattern, the operations at the rows whose pattern
// holds column p, and row k's pattern gains row i's. Every entry that an
// elimination over all 39 columns changes is changed here by the same
// operation on the same values, in any order (each entry's own operations
// keep theirs), so every result is the same bit for bit.

constexpr std::size_t NoPivot = NumEndo;

// The pivot column of row i among the columns of pattern; NoPivot when the
// row is singular.
std::size_t FindPivot(const SquareMatrix& A, std::size_t i, Mask pattern) {
    const auto& rowI = A.Items[i].Items;
    double best = -1;
    std::size_t p = 0;
    for (Mask m = pattern; m != 0; m &= m - 1) {
        const auto j = static_cast<std::size_t>(std::countr_zero(m));
        if (std::fabs(rowI[j]) > best) {
            best = std::fabs(rowI[j]);
            p = j;
        }
    }
    return best <= 0.000001 ? NoPivot : p;
}

// The operations of pivot (i, p) on the rows of rows, with row i's non-zeros
// within pattern.
template <class RowOp>
void Operate(SquareMatrix& A, std::size_t i, std::size_t p, Mask pattern, Mask rows, RowOp& rowOp) {
    auto row = [&A](std::size_t k) -> auto& {
        return A.Items[k].Items;
    };
    const auto& rowI = row(i);
    const double pivot = rowI[p];
    // The pivot row's non-zeros outside the pivot column (whose entry every
    // operation sets to 0 instead).
    std::array<std::size_t, NumEndo> cols;
    std::array<double, NumEndo> vals;
    std::size_t count = 0;
    for (Mask m = pattern & ~Bit(p); m != 0; m &= m - 1) {
        const auto j = static_cast<std::size_t>(std::countr_zero(m));
        if (rowI[j] != 0.0) {
            cols[count] = j;
            vals[count] = rowI[j];
            ++count;
        }
    }
    // The rows where column p is not 0, and their factors: the divisions all
    // together, two at a time (the spare one divides 0), so that none waits
    // for another row's operation.
    std::array<std::size_t, NumEndo> ks;
    std::array<double, NumEndo + 1> fs;
    std::size_t n = 0;
    for (Mask m = rows; m != 0; m &= m - 1) {
        const auto k = static_cast<std::size_t>(std::countr_zero(m));
        if (row(k)[p] != 0.0) {
            ks[n] = k;
            fs[n] = row(k)[p];
            ++n;
        }
    }
    fs[n] = 0;
    for (std::size_t t = 0; t < n; t += 2) {
        fs[t] = fs[t] / pivot;
        fs[t + 1] = fs[t + 1] / pivot;
    }
    // Two rows at a time, which share the pivot row's entries.
    std::size_t t = 0;
    for (; t + 1 < n; t += 2) {
        auto& row1 = row(ks[t]);
        auto& row2 = row(ks[t + 1]);
        for (std::size_t c = 0; c < count; ++c) {
            const std::size_t j = cols[c];
            row1[j] = row1[j] - fs[t] * vals[c];
            row2[j] = row2[j] - fs[t + 1] * vals[c];
        }
    }
    if (t < n) {
        auto& rowK = row(ks[t]);
        for (std::size_t c = 0; c < count; ++c) {
            rowK[cols[c]] = rowK[cols[c]] - fs[t] * vals[c];
        }
    }
    for (t = 0; t < n; ++t) {
        row(ks[t])[p] = 0;
        rowOp(ks[t], i, fs[t]);
    }
}

// One pivot of an elimination, recorded to be replayed: row i's pattern, its
// pivot column and the rows whose pattern held that column.
struct TPivotStep {
    Mask Pattern = 0;
    std::size_t Pivot = NoPivot;
    Mask Rows = 0;
};

// An elimination recorded to be replayed on the following steps, as long as
// their non-zeros lie within the recorded start and every pivot comes out
// the same: pivots follow the values, so a replay checks each one.
struct TSchedule {
    bool Valid = false;
    std::array<Mask, NumEndo> Start{}; // the pattern at the start, by row
    std::array<TPivotStep, NumEndo> Steps;
    std::array<Mask, NumEndo> Final{};   // where entries may be non-zero at the end, by row
    std::array<Mask, NumEndo> Touched{}; // where they may be at any time, by row
};

// The elimination from row first on, with s the pattern at that point; true
// when singular. s ends as the pattern at the end; with a schedule, the
// elimination is recorded in it.
template <class RowOp>
bool Eliminate(SquareMatrix& A, std::size_t first, TSparsity& s, TPivotRows& pivotRow,
               RowOp&& rowOp, TSchedule* schedule = nullptr) {
    if (schedule != nullptr) {
        schedule->Start = s.Row;
        schedule->Touched = s.Row;
    }
    for (std::size_t i = first; i < NumEndo; ++i) {
        const std::size_t p = FindPivot(A, i, s.Row[i]);
        if (p == NoPivot) {
            return true;
        }
        pivotRow[p] = i;
        const Mask fill = s.Row[i] & ~Bit(p);
        const Mask rows = s.Col[p] & ~Bit(i);
        if (schedule != nullptr) {
            schedule->Steps[i] = {s.Row[i], p, rows};
        }
        Operate(A, i, p, s.Row[i], rows, rowOp);
        for (Mask m = rows; m != 0; m &= m - 1) {
            const auto k = static_cast<std::size_t>(std::countr_zero(m));
            s.Row[k] = (s.Row[k] | fill) & ~Bit(p);
            if (schedule != nullptr) {
                schedule->Touched[k] |= fill;
            }
        }
        for (Mask m = fill; m != 0; m &= m - 1) {
            s.Col[static_cast<std::size_t>(std::countr_zero(m))] |= rows;
        }
        s.Col[p] = Bit(i);
    }
    if (schedule != nullptr) {
        schedule->Final = s.Row;
    }
    return false;
}

// The elimination as schedule recorded it, from values whose non-zeros lie
// within the recorded pattern. Returns the first row whose pivot differs from
// the recorded one (NumEndo when none does), where the elimination must go
// on without the schedule; singular is set when a row is singular.
template <class RowOp>
std::size_t Replay(SquareMatrix& A, const TSchedule& schedule, TPivotRows& pivotRow, RowOp&& rowOp,
                   bool& singular) {
    singular = false;
    for (std::size_t i = 0; i < NumEndo; ++i) {
        const TPivotStep& step = schedule.Steps[i];
        const std::size_t p = FindPivot(A, i, step.Pattern);
        if (p == NoPivot) {
            singular = true;
            return i;
        }
        if (p != step.Pivot) {
            return i;
        }
        pivotRow[p] = i;
        Operate(A, i, p, step.Pattern, step.Rows, rowOp);
    }
    return NumEndo;
}

// Sets every entry of A that rows names to 0.
void Clear(SquareMatrix& A, const std::array<Mask, NumEndo>& rows) {
    for (std::size_t k = 0; k < NumEndo; ++k) {
        auto& row = A.Items[k].Items;
        for (Mask m = rows[k]; m != 0; m &= m - 1) {
            row[static_cast<std::size_t>(std::countr_zero(m))] = 0.0;
        }
    }
}

// The solution of one right-hand side from its eliminated column, column by
// column: x(j) = b(r) / A(r,j) with r the row that pivoted column j.
// The divisions first, two at a time; then the checks, which raise the error
// of the first quotient that is not finite (the pivots are not 0).
void BackSubstitute(const SquareMatrix& A, const TPivotRows& pivotRow, const EndoVector& b,
                    EndoVector& x) {
    std::array<double, NumEndo + 1> num;
    std::array<double, NumEndo + 1> den;
    for (std::size_t j = 0; j < NumEndo; ++j) {
        num[j] = b.Items[pivotRow[j]];
        den[j] = A.Items[pivotRow[j]].Items[j];
    }
    num[NumEndo] = 0;
    den[NumEndo] = 1;
    bool finite = true;
    for (std::size_t j = 0; j < NumEndo; j += 2) {
        x.Items[j] = num[j] / den[j];
        const double next = num[j + 1] / den[j + 1];
        if (j + 1 < NumEndo) {
            x.Items[j + 1] = next;
        }
    }
    for (const double q : x.Items) {
        finite &= std::isfinite(q);
    }
    if (!finite) {
        for (std::size_t j = 0; j < NumEndo; ++j) {
            x.Items[j] = CheckedDiv(num[j], den[j]);
        }
    }
}

void BackSubstitute(const SquareMatrix& A, const TPivotRows& pivotRow, const RhsBlock& B,
                    RhsBlock& X) {
    bool finite = true;
    for (std::size_t j = 0; j < NumEndo; ++j) {
        const std::size_t r = pivotRow[j];
        const double den = A.Items[r].Items[j];
        for (std::size_t c = 0; c < StepRhsCount; ++c) {
            X.Items[j][c] = B.Items[r][c] / den;
            finite &= std::isfinite(X.Items[j][c]);
        }
    }
    if (!finite) {
        for (std::size_t j = 0; j < NumEndo; ++j) {
            const std::size_t r = pivotRow[j];
            for (std::size_t c = 0; c < StepRhsCount; ++c) {
                X.Items[j][c] = CheckedDiv(B.Items[r][c], A.Items[r].Items[j]);
            }
        }
    }
}

auto RowOpOf(EndoVector& b) {
    return
        [&b](std::size_t k, std::size_t i, double f) { b.Items[k] = b.Items[k] - f * b.Items[i]; };
}

auto RowOpOf(RhsBlock& B) {
    return [&B](std::size_t k, std::size_t i, double f) {
        auto& row = B.Items[k];
        const auto& pivot = B.Items[i];
        for (std::size_t c = 0; c < StepRhsCount; ++c) {
            row[c] = row[c] - f * pivot[c];
        }
    };
}

// The step's changes of the endogenous variables from the solution x of the
// step's system.
void TakeSolution(const TClosure& closure, const EndoVector& x, Variable_Real& S) {
    for (int e = 1; e <= NumEndo; ++e) {
        S(closure.EndoVar(e)) = x(e);
    }
}

// The same from the block of solutions: the whole step from column 0, and the
// part of each exogenous-list item j from column j (the item's own variable
// carries its step shock, every other exogenous variable 0).
void TakeSolution(const TClosure& closure, const RhsBlock& X, Variable_Real& S, TStepParts& parts) {
    for (int j = 1; j <= NumExo; ++j) {
        Variable_Real& part = parts(j);
        part.fill(0.0);
        for (int e = 1; e <= NumEndo; ++e) {
            part(closure.EndoVar(e)) = X(e)[static_cast<std::size_t>(j)];
        }
        part(closure.ExoList(j)) = S(closure.ExoList(j));
    }
    for (int e = 1; e <= NumEndo; ++e) {
        S(closure.EndoVar(e)) = X(e)[0];
    }
}

// The steps of a solve ----------------------------------------------------

// The working storage of the steps of a solve under one closure, allocated
// once: the step's tableau, whose entries outside the tableau's pattern stay
// 0 from the start, the step's system, which is all 0 between steps, and its
// right-hand sides; and where each entry of the tableau's pattern goes under
// the closure.
class TStepper {
public:
    TStepper(const TClosure& closure, bool split);

    // One step from database D: builds the step's tableau and solves its
    // system for the endogenous changes of S (and the parts, when split), as
    // SolveLinearStep does; true when the system is singular.
    bool Step(const Data_Real& D, Variable_Real& S, TStepParts* parts);

private:
    // An entry of the tableau's pattern: its place in the tableau's cells, its
    // row from 0, and its column of the system from 0 or its exogenous variable.
    struct TSlot {
        std::size_t Cell;
        std::size_t Row;
        std::size_t Col;
        bool OutsideSchedule; // a non-zero here voids the schedule
    };
    struct TExogenousSlot {
        std::size_t Cell;
        std::size_t Row;
        Variable Var;
    };

    // Calls subtract(r, v, M(r,v) * S(v)) for every exogenous v in order and
    // every row r (from 0) of the pattern in column v, as the sums over all
    // rows need it: an entry outside the pattern would subtract 0 * S(v),
    // which changes no sum unless S(v) is not finite; then every row takes
    // its term.
    template <class Subtract>
    void SubtractExogenous(const Variable_Real& S, Subtract&& subtract) const;

    // The elimination of the step's system: replaying the schedule when
    // replay says the system's non-zeros lie within it, recording a new one
    // otherwise; true when singular. FDirty receives where the system may be
    // non-zero after it.
    template <class RowOp> bool Eliminate(bool replay, TPivotRows& pivotRow, RowOp&& rowOp);

    const TClosure& FClosure;
    std::unique_ptr<Tableau_Real> FM;
    std::unique_ptr<SquareMatrix> FA;
    std::unique_ptr<RhsBlock> FB;
    std::unique_ptr<RhsBlock> FX;
    std::vector<TSlot> FEndogenous;
    std::vector<TExogenousSlot> FExogenous; // by variable, then row
    std::unique_ptr<TSchedule> FSchedule;
    std::array<Mask, NumEndo> FDirty{};
};

TStepper::TStepper(const TClosure& closure, bool split)
    : FClosure(closure), FM(std::make_unique<Tableau_Real>()), FA(std::make_unique<SquareMatrix>()),
      FSchedule(std::make_unique<TSchedule>()) {
    if (split) {
        FB = std::make_unique<RhsBlock>();
        FX = std::make_unique<RhsBlock>();
    }
    const TTableauPattern& pattern = TableauPattern();
    for (const TTableauEntry& e : pattern.Entries) {
        if (closure.Endo(e.Var)) {
            const TSlot slot{e.Cell, static_cast<std::size_t>(e.Row - 1),
                             static_cast<std::size_t>(closure.EndoPos(e.Var) - 1), true};
            FEndogenous.push_back(slot);
        }
    }
    for (const TTableauEntry& e : pattern.ByVar) {
        if (!closure.Endo(e.Var)) {
            FExogenous.push_back({e.Cell, static_cast<std::size_t>(e.Row - 1), e.Var});
        }
    }
}

template <class Subtract>
void TStepper::SubtractExogenous(const Variable_Real& S, Subtract&& subtract) const {
    const Tableau_Real& M = *FM;
    std::size_t k = 0;
    for (Variable v = 1; v <= NumVars; ++v) {
        if (FClosure.Endo(v)) {
            continue;
        }
        const double s = S(v);
        const std::size_t first = k;
        while (k < FExogenous.size() && FExogenous[k].Var == v) {
            ++k;
        }
        if (std::isfinite(s)) {
            for (std::size_t e = first; e < k; ++e) {
                subtract(FExogenous[e].Row, v, M.Cells[FExogenous[e].Cell] * s);
            }
        } else {
            for (Equation r = 1; r <= NumEqs; ++r) {
                subtract(static_cast<std::size_t>(r - 1), v, M(r, v) * s);
            }
        }
    }
}

template <class RowOp> bool TStepper::Eliminate(bool replay, TPivotRows& pivotRow, RowOp&& rowOp) {
    SquareMatrix& A = *FA;
    TSchedule& schedule = *FSchedule;
    std::size_t from = 0;
    if (replay && schedule.Valid) {
        bool singular = false;
        from = Replay(A, schedule, pivotRow, rowOp, singular);
        if (singular || from == NumEndo) {
            FDirty = singular ? schedule.Touched : schedule.Final;
            return singular;
        }
        // A pivot moved: the rest without the schedule, and a new one at the
        // next step.
    }
    TSparsity s;
    if (from == 0) {
        for (const TSlot& slot : FEndogenous) {
            if (A.Items[slot.Row].Items[slot.Col] != 0.0) {
                s.Add(slot.Row, slot.Col);
            }
        }
    } else {
        s = SparsityOf(A);
    }
    const bool singular =
        kv::Eliminate(A, from, s, pivotRow, rowOp, from == 0 ? &schedule : nullptr);
    schedule.Valid = from == 0 && !singular;
    if (from == 0) {
        for (TSlot& slot : FEndogenous) {
            slot.OutsideSchedule = (schedule.Start[slot.Row] & Bit(slot.Col)) == 0;
        }
    }
    FDirty = s.Row;
    return singular;
}

bool TStepper::Step(const Data_Real& D, Variable_Real& S, TStepParts* parts) {
    RefillTableau(D, *FM);
    SquareMatrix& A = *FA;
    bool outside = false;
    for (const TSlot& slot : FEndogenous) {
        const double a = FM->Cells[slot.Cell];
        A.Items[slot.Row].Items[slot.Col] = a;
        outside |= a != 0.0 && slot.OutsideSchedule;
    }
    const bool replay = !outside;
    TPivotRows pivotRow{};
    bool singular = false;
    if (parts == nullptr) {
        EndoVector b{};
        SubtractExogenous(
            S, [&b](std::size_t r, Variable, double term) { b.Items[r] = b.Items[r] - term; });
        singular = Eliminate(replay, pivotRow, RowOpOf(b));
        if (!singular) {
            EndoVector x;
            BackSubstitute(A, pivotRow, b, x);
            TakeSolution(FClosure, x, S);
        }
    } else {
        // Column 0 the whole step, column j the part of exogenous-list item j.
        Vec1<std::size_t, NumVars> column{};
        for (int j = 1; j <= NumExo; ++j) {
            column(FClosure.ExoList(j)) = static_cast<std::size_t>(j);
        }
        RhsBlock& B = *FB;
        B = RhsBlock{};
        SubtractExogenous(S, [&B, &column](std::size_t r, Variable v, double term) {
            auto& row = B.Items[r];
            row[0] = row[0] - term;
            row[column(v)] = row[column(v)] - term;
        });
        singular = Eliminate(replay, pivotRow, RowOpOf(B));
        if (!singular) {
            BackSubstitute(A, pivotRow, B, *FX);
            TakeSolution(FClosure, *FX, S, *parts);
        }
    }
    Clear(*FA, FDirty); // for the next step
    return singular;
}

// One Euler run of n steps with the stepper and check file of its solve.
SolveResult EulerRun(int n, const Data_Real& base, Data_Real& work, Variable_Real& vec,
                     const TClosure& closure, TDecomposition* decomposition, TStepper& stepper,
                     TCheckFile& checkFile) {
    Variable_Real C;
    C.fill(1.0);
    C(DelB) = 0;

    Variable_Real S;
    for (Variable v = 1; v <= NumVars; ++v) {
        if (closure.Endo(v)) {
            continue;
        }
        if (v == DelB) {
            S(v) = vec(v) / n;
        } else {
            S(v) = CheckedResult(100 * (CheckedExp(CheckedLn(1 + vec(v) / 100) / n) - 1));
        }
    }

    std::unique_ptr<TStepParts> parts;
    std::unique_ptr<TDecomposition> sum;
    if (decomposition != nullptr) {
        parts = std::make_unique<TStepParts>();
        sum = std::make_unique<TDecomposition>();
    }

    work = base;
    SolveResult res;
    for (int step = 1; step <= n; ++step) {
        if (stepper.Step(work, S, parts.get())) {
            res.singular = true;
            break;
        }
        if (Update(work, S, checkFile)) {
            res.negativeFlow = true;
            break;
        }
        if (sum) {
            // Each part of the step's change, weighted by the index before it.
            for (int e = 1; e <= NumEndo; ++e) {
                const Variable v = closure.EndoVar(e);
                const double weight = v == DelB ? 1.0 : C(v);
                Variable_Real& contribution = sum->Contribution(v);
                for (int j = 1; j <= NumExo; ++j) {
                    contribution(closure.ExoList(j)) += weight * (*parts)(j)(v);
                }
            }
        }
        // All 52 as indices first (all at once, delB's replaced), then checked.
        const double delB = C(DelB) + S(DelB);
        bool finite = true;
        for (std::size_t v = 0; v < NumVars; ++v) {
            C.Items[v] = (S.Items[v] / 100 + 1) * C.Items[v];
            finite &= std::isfinite(C.Items[v]);
        }
        C(DelB) = delB;
        if (!finite) {
            for (Variable v = 1; v <= NumVars; ++v) {
                if (v != DelB) {
                    CheckedResult(C(v));
                }
            }
        }
    }
    res.success = !res.singular && !res.negativeFlow;
    if (res.success) {
        for (Variable v = 1; v <= NumVars; ++v) {
            vec(v) = v == DelB ? C(v) : FastCheckedResult((C(v) - 1) * 100);
        }
        if (sum) {
            for (Variable v = 1; v <= NumVars; ++v) {
                if (closure.Endo(v)) {
                    for (double c : sum->Contribution(v)) {
                        FastCheckedResult(c);
                    }
                } else {
                    (*sum)(v, v) = vec(v); // an exogenous result is all its own
                }
            }
            *decomposition = *sum;
        }
    }
    return res;
}

SolveResult Extrapolate(int m, const Data_Real& base, Data_Real& newData, Variable_Real& vec,
                        const TClosure& closure, TDecomposition* decomposition,
                        TCheckFile& checkFile) {
    TStepper stepper(closure, decomposition != nullptr);
    auto T = std::make_unique<Data_Real>();
    Variable_Real V1 = vec;
    Variable_Real V2 = vec;
    Variable_Real V3 = vec;
    std::unique_ptr<TDecomposition> D1, D2, D3;
    if (decomposition != nullptr) {
        D1 = std::make_unique<TDecomposition>();
        D2 = std::make_unique<TDecomposition>();
        D3 = std::make_unique<TDecomposition>();
    }
    SolveResult res = EulerRun(m, base, *T, V1, closure, D1.get(), stepper, checkFile);
    if (res.success) {
        res = EulerRun(2 * m, base, *T, V2, closure, D2.get(), stepper, checkFile);
    }
    if (res.success) {
        res = EulerRun(4 * m, base, *T, V3, closure, D3.get(), stepper, checkFile);
    }
    if (!res.success) {
        return res;
    }
    const Variable_Real extrapolated = ExtrapolateResults(V1, V2, V3);
    if (decomposition != nullptr) {
        for (Variable v = 1; v <= NumVars; ++v) {
            D1->Contribution(v) =
                ExtrapolateResults(D1->Contribution(v), D2->Contribution(v), D3->Contribution(v));
        }
    }
    // The updated database is the base updated once with the extrapolated
    // changes. The results are committed only after the update, so that an
    // error raised by it leaves vec, newData and the decomposition as they were.
    Data_Real updated = base;
    res.negativeFlow = Update(updated, extrapolated, checkFile);
    vec = extrapolated;
    newData = updated;
    if (decomposition != nullptr) {
        *decomposition = *D1;
    }
    return res;
}

// The elimination of a whole system, whatever its non-zeros.
template <class Rhs> bool SolveDense(SquareMatrix& A, Rhs& b, Rhs& x) {
    TSparsity s = SparsityOf(A);
    TPivotRows pivotRow{};
    if (Eliminate(A, 0, s, pivotRow, RowOpOf(b))) {
        return true;
    }
    BackSubstitute(A, pivotRow, b, x);
    return false;
}

} // namespace

bool GaussJordanSolve(SquareMatrix& A, EndoVector& b, EndoVector& x) {
    return SolveDense(A, b, x);
}

bool GaussJordanSolve(SquareMatrix& A, RhsBlock& B, RhsBlock& X) {
    return SolveDense(A, B, X);
}

bool GaussJordanSingular(SquareMatrix& A) {
    TSparsity s = SparsityOf(A);
    TPivotRows pivotRow{};
    return Eliminate(A, 0, s, pivotRow, [](std::size_t, std::size_t, double) {});
}

void AssembleEndogenous(const Tableau_Real& M, const TClosure& closure, SquareMatrix& A) {
    for (Variable v = 1; v <= NumVars; ++v) {
        if (closure.Endo(v)) {
            const int col = closure.EndoPos(v);
            for (int r = 1; r <= NumEqs; ++r) {
                A(r)(col) = M(r, v);
            }
        }
    }
}

bool SolveLinearStep(const Tableau_Real& M, const TClosure& closure, Variable_Real& S,
                     TStepParts* parts) {
    auto A = std::make_unique<SquareMatrix>();
    AssembleEndogenous(M, closure, *A);
    if (parts != nullptr) {
        // The whole step in column 0 of the right-hand sides, the part of
        // each exogenous-list item in its own column.
        RhsBlock B{};
        for (Variable v = 1; v <= NumVars; ++v) {
            if (!closure.Endo(v)) {
                for (int r = 1; r <= NumEqs; ++r) {
                    B(r)[0] = B(r)[0] - M(r, v) * S(v);
                }
            }
        }
        for (int j = 1; j <= NumExo; ++j) {
            const Variable v = closure.ExoList(j);
            for (int r = 1; r <= NumEqs; ++r) {
                B(r)[static_cast<std::size_t>(j)] = 0 - M(r, v) * S(v);
            }
        }
        RhsBlock X;
        if (GaussJordanSolve(*A, B, X)) {
            return true;
        }
        TakeSolution(closure, X, S, *parts);
        return false;
    }
    EndoVector b{};
    EndoVector x;
    for (Variable v = 1; v <= NumVars; ++v) {
        if (!closure.Endo(v)) {
            for (int r = 1; r <= NumEqs; ++r) {
                b(r) = b(r) - M(r, v) * S(v);
            }
        }
    }
    if (GaussJordanSolve(*A, b, x)) {
        return true;
    }
    TakeSolution(closure, x, S);
    return false;
}

bool UpdateData(Data_Real& D, const Variable_Real& S, const TSolveOptions& options) {
    TCheckFile checkFile(options.CheckFile);
    return Update(D, S, checkFile);
}

SolveResult EulerSolve(int n, const Data_Real& base, Data_Real& work, Variable_Real& vec,
                       const TClosure& closure, TDecomposition* decomposition,
                       const TSolveOptions& options) {
    if (n < 1) {
        throw Exception("Euler solution with " + std::to_string(n) + " steps");
    }
    TStepper stepper(closure, decomposition != nullptr);
    TCheckFile checkFile(options.CheckFile);
    return EulerRun(n, base, work, vec, closure, decomposition, stepper, checkFile);
}

Variable_Real ExtrapolateResults(const Variable_Real& V1, const Variable_Real& V2,
                                 const Variable_Real& V3) {
    // These weights cancel the error terms proportional to 1/n and 1/n^2.
    Variable_Real extrapolated;
    for (Variable v = 1; v <= NumVars; ++v) {
        extrapolated(v) = FastCheckedResult((8 * V3(v) - 6 * V2(v) + V1(v)) / 3);
    }
    return extrapolated;
}

SolveResult SolveModel(SolutionMethod method, const Data_Real& base, Data_Real& newData,
                       Variable_Real& vec, const TClosure& closure, TDecomposition* decomposition,
                       const TSolveOptions& options) {
    TCheckFile checkFile(options.CheckFile);
    const TMethodFacts& facts = MethodFacts(method);
    if (facts.Extrapolated) {
        return Extrapolate(facts.Steps, base, newData, vec, closure, decomposition, checkFile);
    }
    TStepper stepper(closure, decomposition != nullptr);
    return EulerRun(facts.Steps, base, newData, vec, closure, decomposition, stepper, checkFile);
}

} // namespace kv

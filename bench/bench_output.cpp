// Speed of the output path on the largest page, the 40 x 53 Tableau page:
// building its table, and writing it as separated text, copy text and printout;
// and the view of the equations window for one variable.
#include "equations.h"
#include "model.h"
#include "pagetables.h"
#include "simtab.h"
#include "txtfile.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace {

kv::TSimTab TableauTable() {
    const kv::TExperiment E;
    kv::TSimTab T;
    QString msg;
    kv::MakePageSimTab(T, kv::TableauPageTable(E), msg);
    return T;
}

void BM_MakeTableauSimTab(benchmark::State& state) {
    const kv::TExperiment E;
    const kv::TPageTable page = kv::TableauPageTable(E);
    QString msg;
    for (auto _ : state) {
        kv::TSimTab T;
        benchmark::DoNotOptimize(kv::MakePageSimTab(T, page, msg));
    }
}
BENCHMARK(BM_MakeTableauSimTab);

void BM_WriteTableauCsv(benchmark::State& state) {
    const kv::TSimTab T = TableauTable();
    QString msg;
    for (auto _ : state) {
        kv::TStringTextOutput out;
        kv::WriteSimTabAsCSV(T, out, msg);
        benchmark::DoNotOptimize(out.Text().size());
    }
}
BENCHMARK(BM_WriteTableauCsv);

void BM_SaveTableauCsv(benchmark::State& state) {
    const kv::TSimTab T = TableauTable();
    const QString path = QDir::temp().filePath(QStringLiteral("winvelmar_bench_tableau.csv"));
    QString msg;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::SaveSimTabAsCSV(T, path, msg));
    }
    QFile::remove(path);
}
BENCHMARK(BM_SaveTableauCsv);

void BM_CopyTableauToString(benchmark::State& state) {
    const kv::TSimTab T = TableauTable();
    QString S, msg;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::CopySimTabToString(T, S, msg));
    }
}
BENCHMARK(BM_CopyTableauToString);

void BM_PrintTableauAsText(benchmark::State& state) {
    const kv::TSimTab T = TableauTable();
    QString msg;
    for (auto _ : state) {
        kv::TStringTextOutput out;
        kv::WriteSimTabAsText(T, out, 60, 80, QStringLiteral("Header"),
                              QStringLiteral("Coefficient Matrix"), msg);
        benchmark::DoNotOptimize(out.Text().size());
    }
}
BENCHMARK(BM_PrintTableauAsText);

// The equations window's view of one variable in the t2 = -10 Johansen
// solution: every equation it appears in, solved for it with the three
// coefficient sets, and the table of the set shown, every cell's text
// included. Argument 1: x(11)4 (3 equations); 2: p(11) (16, the most). Run
// from a writable folder: the solve writes the check file "TEM".
void BM_EquationsView(benchmark::State& state) {
    kv::TExperiment E;
    E.ShockVec(kv::FindVariable("t2")) = -10;
    E.Solve(1);
    const kv::TEquationBasis b = kv::SolutionBasis(E.Solutions.Items(1));
    const kv::Variable v = kv::FindVariable(state.range(0) == 1 ? "x(11)4" : "p(11)");
    for (auto _ : state) {
        kv::TEquationsView view{QStringLiteral("Equations"), v, kv::csInitial, true,
                                kv::ExplainVariable(b, v)};
        const kv::TEquationsTable table = kv::EquationsTable(view);
        benchmark::DoNotOptimize(table.Table.CellRule(table.Table.Rows - 1, 4));
    }
    state.counters["rows"] = static_cast<double>(
        kv::EquationsTable({QString(), v, kv::csInitial, true, kv::ExplainVariable(b, v)})
            .Table.Rows);
}
BENCHMARK(BM_EquationsView)->DenseRange(1, 2)->Unit(benchmark::kMillisecond);

// The same on the first opening for a solution, when the window also solves
// it again for its updated database (method 5, the longest).
void BM_EquationsViewFirstOpening(benchmark::State& state) {
    kv::TExperiment E;
    E.ShockVec(kv::FindVariable("t2")) = -10;
    E.Solve(5);
    const kv::Variable v = kv::FindVariable("p(11)");
    for (auto _ : state) {
        const kv::TEquationBasis b = kv::SolutionBasis(E.Solutions.Items(1));
        kv::TEquationsView view{QStringLiteral("Equations"), v, kv::csInitial, true,
                                kv::ExplainVariable(b, v)};
        benchmark::DoNotOptimize(kv::EquationsTable(view).Table.Rows);
    }
}
BENCHMARK(BM_EquationsViewFirstOpening)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

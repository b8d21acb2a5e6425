// Speed of the model core on the import-tax experiment (t2 = -10). The solves
// write no check file, except those of BM_SolveModelCheckFile, which rewrite
// "TEM" in the current folder as the window's solves do (run from a folder on
// a real disk). After the table, one summary puts method 5 against its floor:
// 56 times one dense 39 x 39 elimination and one tableau, both at the
// machine's best (Eigen's vectorised LU; BuildTableau).
#include "closurecheck.h"
#include "convergence.h"
#include "model.h"
#include "sensitivity.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace {

kv::TExperiment ImportTaxExperiment() {
    kv::TExperiment E;
    E.ShockVec(kv::FindVariable("t2")) = -10;
    return E;
}

kv::SolveResult Solve(int method, kv::TExperiment& E, kv::TDecomposition* decomposition,
                      const kv::TSolveOptions& options) {
    return kv::SolveModel(method, E.BaseData, E.NewData, E.ShockVec, E.Closure, decomposition,
                          options);
}

void SolveLoop(benchmark::State& state, const kv::TSolveOptions& options, bool decomposed) {
    const int method = static_cast<int>(state.range(0));
    kv::TExperiment E = ImportTaxExperiment();
    const kv::Variable_Real shocks = E.ShockVec;
    auto decomposition = std::make_unique<kv::TDecomposition>();
    for (auto _ : state) {
        E.ShockVec = shocks;
        const auto res = Solve(method, E, decomposed ? decomposition.get() : nullptr, options);
        benchmark::DoNotOptimize(res);
        benchmark::DoNotOptimize(E.ShockVec);
        benchmark::DoNotOptimize(*decomposition);
    }
}

// Without the check file, as analyses solve; CPU time.
void BM_SolveModel(benchmark::State& state) {
    SolveLoop(state, {}, false);
}
BENCHMARK(BM_SolveModel)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// With the check file "TEM" in the current folder, as the window solves; wall
// time, which is what the disk costs.
void BM_SolveModelCheckFile(benchmark::State& state) {
    SolveLoop(state, {kv::DefaultCheckFile}, false);
}
BENCHMARK(BM_SolveModelCheckFile)->DenseRange(1, 5)->UseRealTime()->Unit(benchmark::kMicrosecond);

// With the shock decomposition computed along (as the window's solves do);
// method 5 with it should take at most twice method 5 without.
void BM_SolveModelDecomposed(benchmark::State& state) {
    SolveLoop(state, {}, true);
}
BENCHMARK(BM_SolveModelDecomposed)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// The seven Euler runs of the convergence view.
void BM_ComputeConvergence(benchmark::State& state) {
    kv::TExperiment E = ImportTaxExperiment();
    for (auto _ : state) {
        const auto conv = kv::ComputeConvergence(E.BaseData, E.ShockVec, E.Closure);
        benchmark::DoNotOptimize(conv);
    }
}
BENCHMARK(BM_ComputeConvergence)->Unit(benchmark::kMicrosecond);

// The closure check the Closure page runs after every exchange: 0 the default
// closure (sound: the pivot test and the decomposition only); 1 "x(11)3"
// exchanged with "phi" and 2 "x(32)1" with "phi" (singular: the analysis and
// all 507 trial exchanges). Well under 16 ms keeps the page from stuttering.
void BM_CheckClosure(benchmark::State& state) {
    kv::TExperiment E = ImportTaxExperiment();
    const char* const exchanges[][2] = {{nullptr, nullptr}, {"x(11)3", "phi"}, {"x(32)1", "phi"}};
    const auto* x = exchanges[state.range(0)];
    std::optional<kv::TExchange> last;
    if (x[0] != nullptr) {
        last = kv::TExchange{kv::FindVariable(x[0]), kv::FindVariable(x[1])};
        int item = 0;
        for (int j = 1; j <= kv::NumExo; ++j) {
            if (E.Closure.ExoList(j) == last->Exogenous) {
                item = j;
            }
        }
        kv::ExchangeVariables(E.Closure, E.Closure.EndoPos(last->Endogenous), item);
    }
    for (auto _ : state) {
        const auto check = kv::CheckClosure(E.Tableau, E.Closure, last);
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(BM_CheckClosure)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One tableau: part of the floor.
void BM_BuildTableau(benchmark::State& state) {
    kv::TExperiment E = ImportTaxExperiment();
    kv::Tableau_Real M;
    for (auto _ : state) {
        kv::BuildTableau(E.BaseData, M);
        benchmark::DoNotOptimize(M);
    }
}
BENCHMARK(BM_BuildTableau)->Unit(benchmark::kMicrosecond);

// The system of the first Johansen step.
void FirstStep(kv::SquareMatrix& A, kv::EndoVector& b) {
    const kv::TExperiment E = ImportTaxExperiment();
    A = kv::SquareMatrix{};
    b = kv::EndoVector{};
    kv::AssembleEndogenous(E.Tableau, E.Closure, A);
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        if (!E.Closure.Endo(v)) {
            for (int r = 1; r <= kv::NumEqs; ++r) {
                b(r) -= E.Tableau(r, v) * E.ShockVec(v);
            }
        }
    }
}

// The model's own elimination of one step's system.
void BM_GaussJordanSolve(benchmark::State& state) {
    kv::SquareMatrix A0;
    kv::EndoVector b0;
    FirstStep(A0, b0);
    kv::EndoVector x;
    for (auto _ : state) {
        kv::SquareMatrix A = A0;
        kv::EndoVector b = b0;
        benchmark::DoNotOptimize(kv::GaussJordanSolve(A, b, x));
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_GaussJordanSolve)->Unit(benchmark::kMicrosecond);

// One dense elimination of the same system at the machine's best: Eigen's
// LU with partial pivoting, vectorised, every entry treated as non-zero. Part
// of the floor.
void BM_DenseElimination(benchmark::State& state) {
    kv::SquareMatrix A0;
    kv::EndoVector b0;
    FirstStep(A0, b0);
    using Matrix = Eigen::Matrix<double, kv::NumEndo, kv::NumEndo, Eigen::RowMajor>;
    using Vector = Eigen::Matrix<double, kv::NumEndo, 1>;
    Matrix A;
    Vector b;
    for (int i = 0; i < kv::NumEndo; ++i) {
        b(i) = b0(i + 1);
        for (int j = 0; j < kv::NumEndo; ++j) {
            A(i, j) = A0(i + 1)(j + 1);
        }
    }
    Eigen::PartialPivLU<Matrix> lu(kv::NumEndo);
    Vector x;
    for (auto _ : state) {
        lu.compute(A);
        x = lu.solve(b);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_DenseElimination)->Unit(benchmark::kMicrosecond);

// Sensitivity analysis of the import-tax experiment over all 13 shocks (each
// its value -+ 5) and both export elasticities (-+ 50 %): Stroud's rule, 30
// solves, and Monte Carlo, one solve a draw; on 1 and 2 threads.
kv::TSensitivitySettings AllInputs(kv::TSensitivityRule rule, int method, int draws) {
    const kv::TExperiment E = ImportTaxExperiment();
    kv::TSensitivitySettings settings;
    for (const kv::Variable v : E.Closure.ExoList) {
        kv::TVaryingInput in;
        in.Var = v;
        in.Low = E.ShockVec(v) - 5;
        in.High = E.ShockVec(v) + 5;
        settings.Inputs.push_back(in);
    }
    for (const int row : {10, 11}) {
        kv::TVaryingInput in;
        in.Row = row;
        in.Col = 4;
        settings.Inputs.push_back(kv::WithDefaultRange(in, E.BaseData, E.ShockVec));
    }
    settings.Rule = rule;
    settings.Method = method;
    settings.Draws = draws;
    return settings;
}

void SensitivityLoop(benchmark::State& state, const kv::TSensitivitySettings& settings) {
    const kv::TExperiment E = ImportTaxExperiment();
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        kv::TSensitivityAnalysis analysis(E.BaseData, E.Closure, E.ShockVec, settings);
        kv::RunSensitivity(analysis, threads);
        const kv::TSensitivityResult r = analysis.Result();
        benchmark::DoNotOptimize(r);
        state.counters["solves"] = r.Solves;
        state.counters["failed"] = r.Failed;
    }
}

// Stroud's rule, method 5 (Euler 8-16-32 extrapolation); wall time.
void BM_SensitivityStroud(benchmark::State& state) {
    SensitivityLoop(state, AllInputs(kv::TSensitivityRule::Stroud, 5, 0));
}
BENCHMARK(BM_SensitivityStroud)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// Monte Carlo, 10,000 Johansen draws; wall time.
void BM_SensitivityMonteCarlo(benchmark::State& state) {
    SensitivityLoop(state, AllInputs(kv::TSensitivityRule::MonteCarlo, 1, 10000));
}
BENCHMARK(BM_SensitivityMonteCarlo)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// How long a long run (100,000 draws, method 5, 2 threads) goes on after
// Cancel: from setting the flag 50 ms into the run to the run's return.
void BM_SensitivityCancel(benchmark::State& state) {
    const kv::TExperiment E = ImportTaxExperiment();
    const kv::TSensitivitySettings settings =
        AllInputs(kv::TSensitivityRule::MonteCarlo, 5, kv::MaxDraws);
    for (auto _ : state) {
        kv::TSensitivityAnalysis analysis(E.BaseData, E.Closure, E.ShockVec, settings);
        std::atomic<bool> cancel{false};
        std::chrono::steady_clock::time_point cancelled;
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            cancelled = std::chrono::steady_clock::now();
            cancel = true;
        });
        kv::RunSensitivity(analysis, 2, &cancel);
        const auto returned = std::chrono::steady_clock::now();
        canceller.join();
        state.SetIterationTime(std::chrono::duration<double>(returned - cancelled).count());
    }
}
BENCHMARK(BM_SensitivityCancel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The file system of a folder, for the summary.
std::string FileSystemOf(const std::filesystem::path& folder) {
#ifdef __linux__
    struct statfs fs {};
    if (statfs(folder.c_str(), &fs) == 0) {
        switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53:
            return "ext2/3/4";
        case 0x01021994:
            return "tmpfs";
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        case 0x794C7630:
            return "overlayfs";
        default: {
            char hex[32];
            std::snprintf(hex, sizeof hex, "type 0x%lx", static_cast<unsigned long>(fs.f_type));
            return hex;
        }
        }
    }
#endif
    (void)folder;
    return "unknown file system";
}

// The console table, then the summary of method 5 against its floor.
class TFloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double perMicrosecond = benchmark::GetTimeUnitMultiplier(run.time_unit) / 1e6;
            const double cpu = run.GetAdjustedCPUTime() / perMicrosecond;
            const double real = run.GetAdjustedRealTime() / perMicrosecond;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration) {
                FCpu[name].push_back(cpu);
                FReal[name].push_back(real);
            } else if (run.aggregate_name == "median") {
                FCpu[name] = {cpu};
                FReal[name] = {real};
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto cpu = Median(FCpu, "BM_SolveModel/5");
        const auto real = Median(FReal, "BM_SolveModel/5");
        const auto withFile = Median(FReal, "BM_SolveModelCheckFile/5/real_time");
        const auto dense = Median(FCpu, "BM_DenseElimination");
        const auto tableau = Median(FCpu, "BM_BuildTableau");
        if (!cpu || !dense || !tableau) {
            return; // filtered out
        }
        const double floor = 56 * (*dense + *tableau);
        std::printf("\nMethod 5 against its floor (times per solve, medians):\n"
                    "  method 5 without the check file: %8.1f us CPU, %8.1f us wall\n"
                    "  floor, 56 x (dense elimination %.2f us + tableau %.2f us): %8.1f us\n"
                    "  method 5 / floor: %.2f\n",
                    *cpu, real.value_or(0), *dense, *tableau, floor, *cpu / floor);
        if (withFile && real) {
            const auto folder = std::filesystem::current_path();
            std::printf("  method 5 with the check file %s (%s): %8.1f us wall,\n"
                        "    %.2f x the wall time and %.2f x the CPU time without it\n",
                        (folder / kv::DefaultCheckFile).string().c_str(),
                        FileSystemOf(folder).c_str(), *withFile, *withFile / *real,
                        *withFile / *cpu);
        }
    }

private:
    using Times = std::map<std::string, std::vector<double>>;

    static std::optional<double> Median(Times& times, const std::string& name) {
        const auto it = times.find(name);
        if (it == times.end() || it->second.empty()) {
            return std::nullopt;
        }
        std::vector<double>& t = it->second;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }

    Times FCpu;
    Times FReal;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TFloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

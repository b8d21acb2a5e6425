// What an error costs when the debug log records its call stack at the point
// where it is raised, against the same error without the recording; and what
// loading the Spanish translation at start costs (the program's, Qt's and the
// help window's), and looking a text up in it.
#include "errors.h"
#include "language.h"
#include "vkstacktrace.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

[[gnu::noinline]] double Raise(double x) {
    volatile double q = kv::CheckedDiv(x, 0.0);
    return q;
}

void RaiseAndCatch(benchmark::State& state, bool record) {
    VkStackTrace::Enable(record);
    for (auto _ : state) {
        try {
            Raise(1.0);
        } catch (const kv::Exception& e) {
            benchmark::DoNotOptimize(e.stackTrace().size());
        }
    }
    VkStackTrace::Enable(false);
}

void BM_ErrorWithoutStack(benchmark::State& state) {
    RaiseAndCatch(state, false);
}
void BM_ErrorWithStack(benchmark::State& state) {
    RaiseAndCatch(state, true);
}

// Translators need an application object.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "frame_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

void BM_LoadSpanishTranslation(benchmark::State& state) {
    EnsureApplication();
    const QString folder = QStringLiteral(WINVELMAR_TRANSLATIONS_DIR);
    for (auto _ : state) {
        if (InstallTranslation(QStringLiteral("es"), folder).isEmpty()) {
            state.SkipWithError("no Spanish translation: build the target WinVELMAR first");
            break;
        }
        state.PauseTiming();
        InstallTranslation(QString(), folder);
        state.ResumeTiming();
    }
}

void BM_TranslateAText(benchmark::State& state) {
    EnsureApplication();
    InstallTranslation(QStringLiteral("es"), QStringLiteral(WINVELMAR_TRANSLATIONS_DIR));
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoreApplication::translate("MessageDialog", "Warning"));
    }
    InstallTranslation(QString(), QStringLiteral(WINVELMAR_TRANSLATIONS_DIR));
}

} // namespace

BENCHMARK(BM_ErrorWithoutStack);
BENCHMARK(BM_ErrorWithStack);
BENCHMARK(BM_LoadSpanishTranslation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateAText);
BENCHMARK_MAIN();

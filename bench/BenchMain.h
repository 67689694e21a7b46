#pragma once

// The set-up shared by the benchmark programs that make widgets: an offscreen
// application for the whole run, then Google Benchmark's own main.
#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

namespace qmbench {

// `Application` is QApplication or a subclass of it (one that times its own events, say).
template <class Application = QApplication>
int runWidgetBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qmbench

#define QM_WIDGET_BENCHMARK_MAIN() \
    int main(int argc, char **argv) { return qmbench::runWidgetBenchmarks<>(argc, argv); }

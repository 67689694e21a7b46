#pragma once

// The set-up shared by the benchmark programs that make widgets: an offscreen
// application for the whole run, then Google Benchmark's own main.
#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

namespace qmbench {

inline int runWidgetBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qmbench

#define QM_WIDGET_BENCHMARK_MAIN() \
    int main(int argc, char **argv) { return qmbench::runWidgetBenchmarks(argc, argv); }

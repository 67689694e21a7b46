#pragma once

// What a benchmark of the document reader sets up before it opens a document: a home of its
// own, the app's folder (its check program and PDF module), the app's resources, and the
// in-process gateway the app asks, with no market ticks.
#include "Resources/Resources.h"
#include "tools/gateway/Gateway.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace qmbench {

// False, the benchmark skipped with the reason, when the gateway cannot listen.
inline bool setUpReader(benchmark::State &state, const QTemporaryDir &home, const char *appDir,
                        gateway::Gateway &gateway)
{
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    QCoreApplication::addLibraryPath(QString::fromUtf8(appDir));
    qmres::init();
    gateway.setTickInterval(0);
    if (!gateway.listen()) {
        state.SkipWithError("the gateway did not start");
        return false;
    }
    qputenv("QUILLMERE_SERVER", gateway.hostPort().toUtf8());
    return true;
}

} // namespace qmbench

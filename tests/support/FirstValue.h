#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "tests/support/ScopedSubscription.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qmtest {

// The first value `signal` sends, waiting up to `timeoutMs` (a failed wait fails the
// test); none when it fails or ends first. `failed`, when given, says whether it failed.
template <typename T>
std::optional<T> firstValue(const reactive::Signal<T> &signal, bool *failed = nullptr, int timeoutMs = 5000)
{
    auto result = std::make_shared<std::optional<T>>();
    auto done = std::make_shared<bool>(false);
    auto error = std::make_shared<bool>(false);
    const qmtest::ScopedSubscription d = signal.subscribe([result, done](const T &v) { *result = v; *done = true; },
                                                    [done, error](const reactive::Error &) { *done = *error = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return *done; }, timeoutMs));
    d.dispose();
    if (failed)
        *failed = *error;
    return *result;
}

} // namespace qmtest

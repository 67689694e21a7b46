#pragma once

#include "Platform/Reactive/Signal.h"

#include <QStringList>

namespace qmtest {

// Records everything a subscriber sees, in order: values, "error:<message>", "completed".
struct Recorder {
    QStringList events;
    reactive::Disposable subscribe(const reactive::Signal<int> &signal)
    {
        return signal.subscribe([this](int v) { events << QString::number(v); },
                                [this](const reactive::Error &e) { events << "error:" + e.message; },
                                [this] { events << "completed"; });
    }
};

} // namespace qmtest

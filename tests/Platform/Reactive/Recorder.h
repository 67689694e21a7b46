#pragma once

#include "Platform/Reactive/Signal.h"

#include <QStringList>

namespace qmtest {

// Records everything a subscriber sees, in order: values, "error:<message>", "completed".
struct Recorder {
    QStringList events;
    rx::Disposable subscribe(const rx::Signal<int> &signal)
    {
        return signal.subscribe([this](int v) { events << QString::number(v); },
                                [this](const rx::Error &e) { events << "error:" + e.message; },
                                [this] { events << "completed"; });
    }
};

} // namespace qmtest

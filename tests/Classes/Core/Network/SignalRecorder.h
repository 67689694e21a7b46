/*
 * Subscribes to one request signal on construction and appends each value, error and completion to
 * public members that tests read directly, in the order they arrive. gotAnything reports a value
 * or an error, never a bare completion. The destructor disposes the subscription, and copying is
 * deleted because all three callbacks capture this.
 */
#pragma once

#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>

// Everything one subscriber of a request's signal sees, in order.
class SignalRecorder {
public:
    explicit SignalRecorder(const reactive::Signal<QJsonObject> &signal)
    {
        _subscription = signal.subscribe([this](const QJsonObject &value) { values.append(value); },
                                         [this](const reactive::Error &error) { errors.append(error); },
                                         [this] { ++completions; });
    }
    ~SignalRecorder() { _subscription.dispose(); }
    SignalRecorder(const SignalRecorder &) = delete;
    SignalRecorder &operator=(const SignalRecorder &) = delete;

    [[nodiscard]] bool gotAnything() const { return !values.isEmpty() || !errors.isEmpty(); }

    QList<QJsonObject> values;
    QList<reactive::Error> errors;
    int completions = 0;

private:
    reactive::Disposable _subscription;
};

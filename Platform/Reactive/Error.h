#pragma once

#include <QString>
#include <QVariantMap>

namespace reactive {

// The one error type that signals carry. `domain` names the layer that failed
// ("http", "json", ...); `userInfo` carries details such as an HTTP status or body.
struct Error {
    int code = 0;
    QString domain;
    QString message;
    QVariantMap userInfo;
};

// The value of a signal that only says that something happened.
struct Unit {
    bool operator==(const Unit &) const = default;
};

} // namespace reactive

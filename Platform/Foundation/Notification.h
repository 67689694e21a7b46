#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace foundation {

// One posted notice: its name, the object it is about (often none) and extras.
struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

} // namespace foundation

#pragma once

#include <QString>

namespace svc {

// The QQ open-platform API library (sharing to QQ friends and QZone). It keeps what it was given for this run.
class QQApi {
public:
    QQApi() = delete;

    static bool registerApp(const QString &appId);
    [[nodiscard]] static bool isRegistered();
    [[nodiscard]] static QString registeredId();

    // Forgets everything (tests).
    static void reset();
};

} // namespace svc

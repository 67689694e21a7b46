#pragma once

#include <QString>

namespace svc {

// The QQ sign-in library. It keeps what it was given for this run.
class TencentOAuth {
public:
    TencentOAuth() = delete;

    static bool registerApp(const QString &appId);
    [[nodiscard]] static bool isRegistered();
    [[nodiscard]] static QString registeredId();

    // Forgets everything (tests).
    static void reset();
};

} // namespace svc

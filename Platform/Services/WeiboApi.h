#pragma once

#include <QString>

namespace svc {

// The Weibo open-platform library. It keeps what it was given for this run.
class WeiboApi {
public:
    WeiboApi() = delete;

    static bool registerApp(const QString &appKey);
    [[nodiscard]] static bool isRegistered();
    [[nodiscard]] static QString registeredId();

    // Forgets everything (tests).
    static void reset();
};

} // namespace svc

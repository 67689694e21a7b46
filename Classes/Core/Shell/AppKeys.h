#pragma once

#include <QString>

namespace core::shell {

// The product's registrations with outside services: application ids, keys and
// secrets. Each is a setting (the environment variable named in AppKeys.cpp) with a
// default for local runs. Never log, show or store what these return.
class AppKeys {
public:
    AppKeys() = delete;

    [[nodiscard]] static QString analyticsAppKey();   // 24 hexadecimal digits
    [[nodiscard]] static QString shareKitAppKey();    // 13 hexadecimal digits
    [[nodiscard]] static QString weChatAppId();
    [[nodiscard]] static QString weChatAppSecret();   // 32 hexadecimal digits
    [[nodiscard]] static QString qqAppId();           // 10 digits
    [[nodiscard]] static QString qqAppKey();          // 32 hexadecimal digits
    [[nodiscard]] static QString weiboAppKey();       // 10 digits
    [[nodiscard]] static QString weiboAppSecret();    // 32 hexadecimal digits
};

} // namespace core::shell

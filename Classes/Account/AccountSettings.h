#pragma once

#include <QString>

namespace account {

// The account screens' configuration values: each a setting (the environment variable
// named in AccountSettings.cpp) with the maker's value as its default.
class AccountSettings {
public:
    AccountSettings() = delete;

    // The app's id in the App Store ("itms-apps" addresses).
    [[nodiscard]] static QString appStoreId();
    // The customer-service telephone number shown under the Mine list.
    [[nodiscard]] static QString serviceNumber();
    // The name the app registers with the WeChat library under that id.
    static constexpr char kWeChatDescription[] = "quillmere";
};

} // namespace account

/*
 * Both getters ask foundation::Config for a named setting and pass a fixed fallback value as its
 * default.
 */
#include "Classes/Account/AccountSettings.h"

#include "Platform/Foundation/Config.h"

namespace account {

QString AccountSettings::appStoreId()
{
    return foundation::Config::setting("QUILLMERE_APP_STORE_ID", QStringLiteral("1083496210"));
}

QString AccountSettings::serviceNumber()
{
    return foundation::Config::setting("QUILLMERE_SERVICE_NUMBER", QStringLiteral("400-820-6088"));
}

} // namespace account

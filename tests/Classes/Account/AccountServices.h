#pragma once

// The services that the account folder answers, wired to it as the program wires them:
// the profile questions of the settings store go to the shared profile store.
#include "Classes/Account/UserProfileStore.h"
#include "Classes/Core/AppServices/AppServices.h"

namespace qmtest {

// `services` with the profile services set.
inline core::appservices::AppServices withAccountProfile(core::appservices::AppServices services = {})
{
    services.userProfile = [] { return account::UserProfileStore::shared().userModel(); };
    services.setUserProfile = [](const core::models::UserProfileRecord &profile) {
        account::UserProfileStore::shared().setUserModel(profile);
    };
    services.refreshUserProfile = [] { return account::UserProfileStore::shared().getUserInfo(); };
    return services;
}

} // namespace qmtest

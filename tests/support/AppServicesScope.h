#pragma once

#include "Classes/Core/AppServices/AppServices.h"

namespace qmtest {

// Installs a test's services for as long as it lives; the services installed before come
// back when it goes, so a service that captures the test's objects never outlives them.
// Scopes nest: the inner one goes first.
class AppServicesScope {
public:
    explicit AppServicesScope(core::appservices::AppServices services = {});
    ~AppServicesScope();
    AppServicesScope(const AppServicesScope &) = delete;
    AppServicesScope &operator=(const AppServicesScope &) = delete;

private:
    core::appservices::AppServices _previous;
};

} // namespace qmtest

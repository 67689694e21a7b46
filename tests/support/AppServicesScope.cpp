/*
 * Swaps the shared app services for a test's own and puts the earlier ones back afterwards.
 */
#include "tests/support/AppServicesScope.h"

namespace qmtest {

AppServicesScope::AppServicesScope(core::appservices::AppServices services)
    : _previous(core::appservices::AppServices::shared())
{
    core::appservices::AppServices::install(std::move(services));
}

AppServicesScope::~AppServicesScope()
{
    // The services saved at construction go back in.
    core::appservices::AppServices::install(std::move(_previous));
}

} // namespace qmtest

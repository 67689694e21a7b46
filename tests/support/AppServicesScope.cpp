#include "tests/support/AppServicesScope.h"

namespace qmtest {

AppServicesScope::AppServicesScope(core::AppServices services)
    : _previous(core::AppServices::shared())
{
    core::AppServices::install(std::move(services));
}

AppServicesScope::~AppServicesScope()
{
    core::AppServices::install(std::move(_previous));
}

} // namespace qmtest

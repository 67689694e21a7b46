#include "Classes/Core/AppServices/AppServices.h"

namespace core::appservices {

namespace {

AppServices &installed()
{
    static AppServices services;
    return services;
}

} // namespace

const AppServices &AppServices::shared()
{
    return installed();
}

void AppServices::install(AppServices services)
{
    installed() = std::move(services);
}

} // namespace core::appservices

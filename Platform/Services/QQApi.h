#pragma once

#include "Platform/Services/RegisteredLibrary.h"

namespace services {

// The QQ open-platform API library (sharing to QQ friends and QZone). It keeps what it was given for this run.
class QQApi : public RegisteredLibrary<QQApi> {
};

} // namespace services

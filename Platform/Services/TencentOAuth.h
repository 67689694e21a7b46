#pragma once

#include "Platform/Services/RegisteredLibrary.h"

namespace services {

// The QQ sign-in library. It keeps what it was given for this run.
class TencentOAuth : public RegisteredLibrary<TencentOAuth> {
};

} // namespace services

#pragma once

#include "Platform/Services/RegisteredLibrary.h"

namespace services {

// The Weibo open-platform library. It keeps what it was given for this run.
class WeiboApi : public RegisteredLibrary<WeiboApi> {
};

} // namespace services

#include "Classes/Core/BaseUI/LoginPrompt.h"

namespace {
LoginRequest::Requester &requester()
{
    static LoginRequest::Requester installed;
    return installed;
}
} // namespace

void LoginRequest::setRequester(Requester value)
{
    requester() = std::move(value);
}

rx::Signal<rx::Unit> LoginRequest::login()
{
    if (const auto &installed = requester())
        return installed();
    return rx::Signal<rx::Unit>::never();
}

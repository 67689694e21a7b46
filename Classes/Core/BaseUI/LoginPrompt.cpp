/*
 * Keeps one process-wide login requester that setRequester replaces; login calls it, or returns a
 * never-sending signal when none is installed.
 */
#include "Classes/Core/BaseUI/LoginPrompt.h"

namespace core {

namespace {
LoginPrompt::Requester &requester()
{
    static LoginPrompt::Requester installed;
    return installed;
}
} // namespace

void LoginPrompt::setRequester(Requester value)
{
    requester() = std::move(value);
}

rx::Signal<rx::Unit> LoginPrompt::login()
{
    if (const auto &installed = requester())
        return installed();
    return rx::Signal<rx::Unit>::never();
}

} // namespace core

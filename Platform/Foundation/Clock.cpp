#include "Platform/Foundation/Clock.h"

namespace foundation {
namespace {

std::optional<QDateTime> &fixedNow()
{
    static std::optional<QDateTime> instant;
    return instant;
}

} // namespace

QDateTime Clock::now()
{
    return fixedNow() ? fixedNow()->toUTC() : QDateTime::currentDateTimeUtc();
}

void Clock::setNow(std::optional<QDateTime> instant)
{
    fixedNow() = std::move(instant);
}

} // namespace foundation

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace qmtest {

// The device zones that tests of market days and Beijing times run in: the market's own
// and one far west of it, where a Beijing day begins on the local day before.
inline constexpr const char *kMarketTestZones[] = {"Asia/Shanghai", "America/Los_Angeles"};

// A test name for a zone parameter: "Asia_Shanghai".
inline std::string zoneTestName(const ::testing::TestParamInfo<const char *> &info)
{
    std::string name = info.param;
    for (char &c : name) {
        if (c == '/')
            c = '_';
    }
    return name;
}

// Sets the process's time zone for one test, and puts the previous one back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char *zone)
        : _wasSet(qEnvironmentVariableIsSet("TZ"))
        , _previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (_wasSet)
            qputenv("TZ", _previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope &) = delete;
    TimeZoneScope &operator=(const TimeZoneScope &) = delete;

private:
    bool _wasSet;
    QByteArray _previous;
};

} // namespace qmtest

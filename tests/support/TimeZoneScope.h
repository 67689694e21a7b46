#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace qmtest {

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

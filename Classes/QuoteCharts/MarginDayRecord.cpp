#include "Classes/QuoteCharts/MarginDayRecord.h"

#include <QJsonValue>

namespace quotecharts {

namespace {

// A JSON number is returned as it is. A string like "12.5" gives 12.5, while a string like "abc"
// gives nullopt.
std::optional<double> number(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double read = value.toString().toDouble(&ok);
        if (ok)
            return read;
    }
    return std::nullopt;
}

} // namespace

MarginDayRecord MarginDayRecord::fromJson(const QJsonObject &object)
{
    MarginDayRecord model;
    const QJsonValue date = object.value(QStringLiteral("date"));
    // A date that is not a string leaves the date empty.
    if (date.isString())
        model.date = date.toString();
    model.rzje = number(object.value(QStringLiteral("rzje")));
    model.rzmre = number(object.value(QStringLiteral("rzmre")));
    model.rqyl = number(object.value(QStringLiteral("rqyl")));
    model.rqye = number(object.value(QStringLiteral("rqye")));
    return model;
}

} // namespace quotecharts

#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quotecharts {

// One trading day of margin data from "f10/dstx/rzrq"; every field optional.
class MarginDayRecord {
public:
    QString date;                 // "yyyy-MM-dd HH:mm:ss"
    std::optional<double> rzje;   // financing balance
    std::optional<double> rzmre;  // financing purchases of the day
    std::optional<double> rqyl;   // securities-lending volume outstanding
    std::optional<double> rqye;   // securities-lending balance

    // Numbers may come as texts; anything else leaves the field empty.
    [[nodiscard]] static MarginDayRecord fromJson(const QJsonObject &object);
};

} // namespace quotecharts

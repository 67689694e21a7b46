/*
 * Declares the record of one first-version report card: text fields, numbers held as optional
 * doubles, and the analysts' names and ids as string lists, all mapped through fields().
 */
#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace research {

// One report card of the first-version judgment page ("hotStocks//ID/reports").
class LegacyReportRecord : public core::models::BaseRecord {
public:
    QString _id;
    // Being optional, a number can hold no value, which stays distinct from 0.
    std::optional<double> qmxReportId;
    QString reportDate;
    QString reportEndDate;
    QString sCode;
    QString sName;
    QString photo;
    QString maxRate;
    std::optional<double> fTargetPriceL;
    std::optional<double> fTargetPriceH;
    std::optional<double> winRate;
    QStringList names;
    QStringList analystIds;

    static const foundation::FieldTable<LegacyReportRecord> &fields();
};

} // namespace research

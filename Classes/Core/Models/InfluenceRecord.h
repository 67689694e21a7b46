#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QHash>
#include <QString>

namespace core::models {

// One influence value: `effect` is a fraction (screens show it x 100 with "%"). Every
// key is optional; a record without `rid` belongs to nothing and maps keyed by rid skip
// it. The headline card writes a scaled or ticked value back and sets `first` once it
// has scaled it; a reply leaves `first` false.
class InfluenceRecord : public BaseRecord {
public:
    double power = 0;
    double effect = 0;
    double effectSum = 0;
    QString date;
    QString power_percent;
    QString rid;
    bool first = false;

    static const foundation::FieldTable<InfluenceRecord> &fields();
};

// Influence values by rid (a headline's `_id`, a theme's eCode + ".index").
using InfluenceMap = QHash<QString, InfluenceRecord>;

} // namespace core::models

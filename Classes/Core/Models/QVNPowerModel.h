#pragma once

#include "Classes/Core/Models/QVNBaseModel.h"

#include <QHash>
#include <QString>

// One influence value: `effect` is a fraction (screens show it x 100 with "%"). The
// headline card writes a scaled or ticked value back and sets `first` once it has
// scaled it; a reply leaves `first` false.
class QVNPowerModel : public QVNBaseModel {
public:
    QString rid;
    double effect = 0;
    bool first = false;

    static const fnd::FieldTable<QVNPowerModel> &fields();
};

// Influence values by rid (a headline's `_id`).
using QVNPowerMap = QHash<QString, QVNPowerModel>;

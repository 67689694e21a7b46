#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// A headline's influence summary. `_id` is read from the key "id".
class QVNInternetPowerModel : public QVNBaseModel {
public:
    QString date;
    QString _id;
    QString power;
    QString upPower;

    static const fnd::FieldTable<QVNInternetPowerModel> &fields();
};

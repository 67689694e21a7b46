#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/Models/CodeMatchRecord.h"

#include <QList>

#include <optional>

// One group of code-lookup matches.
class QVNKbSpiritDataModel : public QVNBaseModel {
public:
    std::optional<double> LeiXing;     // the kind of the matches
    QList<QVNSearchStockModel> ShuJu;  // the matches

    static const fnd::FieldTable<QVNKbSpiritDataModel> &fields();
};

#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10BusinessLineRecord.h"

#include <QList>
#include <QString>

// One report period of the main-business composition.
class QVNRepDataF10ZygcFirstFloorModel : public QVNBaseModel {
public:
    QString date; // report date
    QList<QVNRepDataF10ZygcSecondFloorModel> data; // the business lines

    static const fnd::FieldTable<QVNRepDataF10ZygcFirstFloorModel> &fields();
};

#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10BusinessMixRecord.h"

#include <QList>
#include <QString>

// The main-business composition of one code, periods oldest first.
class QVNRepDataF10ZygcModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10ZygcFirstFloorModel> Data; // one per report period

    static const fnd::FieldTable<QVNRepDataF10ZygcModel> &fields();
};

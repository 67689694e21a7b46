#pragma once

#include "Classes/Core/Models/QVNBaseModel.h"
#include "Classes/StockDetail/QVNRepDataF10ZygcFirstFloorModel.h"

#include <QList>
#include <QString>

// The main-business composition of one code, periods oldest first.
class QVNRepDataF10ZygcModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10ZygcFirstFloorModel> Data; // one per report period

    static const fnd::FieldTable<QVNRepDataF10ZygcModel> &fields();
};

#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10HolderCountRecord.h"

#include <QList>
#include <QString>

// The shareholder counts of one code, oldest first.
class QVNRepDataF10GBGDModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10GBGDFirstModel> Data; // one per reporting date

    static const fnd::FieldTable<QVNRepDataF10GBGDModel> &fields();
};

#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10BalanceSheetRecord.h"

#include <QList>
#include <QString>

// The balance sheet summaries of one code, periods oldest first.
class QVNRepDataF10CwtsZCFZBModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10ZCFZBFirstModel> Data; // one per report period

    static const fnd::FieldTable<QVNRepDataF10CwtsZCFZBModel> &fields();
};

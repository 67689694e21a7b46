#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10CashFlowRecord.h"

#include <QList>
#include <QString>

// The cash-flow statement summaries of one code, periods oldest first.
class QVNRepDataF10XJLLBModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10XJLLBFirstModel> Data; // one per report period

    static const fnd::FieldTable<QVNRepDataF10XJLLBModel> &fields();
};

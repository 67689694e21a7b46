#pragma once

#include "Classes/Core/Models/QVNBaseModel.h"
#include "Classes/StockDetail/QVNRepDataF10XJLLBFirstModel.h"

#include <QList>
#include <QString>

// The cash-flow statement summaries of one code, periods oldest first.
class QVNRepDataF10XJLLBModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10XJLLBFirstModel> Data; // one per report period

    static const fnd::FieldTable<QVNRepDataF10XJLLBModel> &fields();
};

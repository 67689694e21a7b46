#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10IncomeStatementRecord.h"

#include <QList>
#include <QString>

// The income statement summaries of one code, periods oldest first.
class QVNRepDataF10CwtsLrbModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10CwtsLrbFirstMobel> Data; // one per report period

    static const fnd::FieldTable<QVNRepDataF10CwtsLrbModel> &fields();
};

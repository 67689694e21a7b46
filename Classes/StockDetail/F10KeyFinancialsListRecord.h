#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10KeyFinancialsRecord.h"

#include <QList>
#include <QString>

// The key financial indicators of one code, periods oldest first.
class QVNRepDataF10CwtsZycwzbMobel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10CwtsZycwzbFirstMobel> Data; // one per report period

    static const fnd::FieldTable<QVNRepDataF10CwtsZycwzbMobel> &fields();
};

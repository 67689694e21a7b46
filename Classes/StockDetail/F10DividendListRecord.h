#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10DividendRecord.h"

#include <QList>
#include <QString>

// The dividend and allotment plans of one code, oldest first.
class QVNRepDataF10fhkgModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10fhkgFirstModel> Data; // one per plan

    static const fnd::FieldTable<QVNRepDataF10fhkgModel> &fields();
};

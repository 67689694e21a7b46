#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/StockDetail/F10ManagerRecord.h"

#include <QList>
#include <QString>

// The management of one code; its list is "data" in lower case.
class QVNRepDataF10gsggModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10gsggFirstModel> data; // one per manager

    static const fnd::FieldTable<QVNRepDataF10gsggModel> &fields();
};

#pragma once

#include "Classes/Core/Models/QVNBaseModel.h"
#include "Classes/StockDetail/QVNRepDataF10CwtsLrbFirstMobel.h"

#include <QList>
#include <QString>

// The income statement summaries of one code, periods oldest first.
class QVNRepDataF10CwtsLrbModel : public QVNBaseModel {
public:
    QString Obj;  // market-prefixed code
    QList<QVNRepDataF10CwtsLrbFirstMobel> Data; // one per report period

    static const fnd::FieldTable<QVNRepDataF10CwtsLrbModel> &fields();
};

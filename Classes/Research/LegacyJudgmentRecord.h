#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// A judgment summary of the first version; no page decodes it.
class QVNStockJudgmentDetailModel : public QVNBaseModel {
public:
    qint64 _id = 0;  // required
    QString minFTargetPriceL;
    QString maxFTargetPriceH;
    QString count;
    QString sCode;
    QString forceIndex;

    static const fnd::FieldTable<QVNStockJudgmentDetailModel> &fields();
};

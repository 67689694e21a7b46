#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/CodeMatchGroupRecord.h"

#include <QList>
#include <QString>

// One element of "RepDataJianPanBaoShuChu": the code lookup of one keyword.
class QVNKbSpiritResponseModel : public QVNBaseModel {
public:
    QString GuanJianZi;                  // the keyword as typed
    QList<QVNKbSpiritDataModel> JieGuo;  // groups of matches

    static const fnd::FieldTable<QVNKbSpiritResponseModel> &fields();
};

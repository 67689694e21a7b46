#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// One stock of the watch list.
class QVNUserPortifolioModel : public QVNBaseModel {
public:
    QString eCode; // market-prefixed code, the key of the entry
    QString iCode; // the maker's internal code; empty for entries kept on the device
    QString name;
    bool selected = false; // check mark of the edit page, never mapped

    static const fnd::FieldTable<QVNUserPortifolioModel> &fields();
};

#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// One security of a market list as the maker's server names it.
class QVNMarketModel : public QVNBaseModel {
public:
    QString obj;  // market-data code
    QString name; // display name

    static const fnd::FieldTable<QVNMarketModel> &fields();
};

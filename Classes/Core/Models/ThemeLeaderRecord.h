#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// The leading stock of a theme, as the server names it.
class QVNThemeStockInfo : public QVNBaseModel {
public:
    QString iCode;
    QString eCode;
    QString name;

    static const fnd::FieldTable<QVNThemeStockInfo> &fields();
};

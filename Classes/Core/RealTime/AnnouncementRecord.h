#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

// One announcement of a stock ("RepDataGongGaoXinXiOutput" -> Data).
class QVNGongGaoModel : public QVNBaseModel {
public:
    QString title;   // headline
    QString date;    // "yyyyMMddHHmmss"
    QString source;  // publisher
    QString context; // address of the document

    static const fnd::FieldTable<QVNGongGaoModel> &fields();
};

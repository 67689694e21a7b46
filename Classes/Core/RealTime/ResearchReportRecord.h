#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace core::realtime {

// One research report on a stock ("RepDataGeGuTouZiYanBaoOutPut" -> Data).
class ResearchReportRecord : public core::models::BaseRecord {
public:
    QString baoGaoRiQi;    // report date, "yyyyMMddHHmmss"
    QString yanJiuJiGou;   // research institution
    QString pinJiLeiBie;   // rating category
    QString pinJiBianDong; // rating change
    QString yanBaoBiaoTi;  // title
    QString yanBaoNeiRong; // address of the document

    static const foundation::FieldTable<ResearchReportRecord> &fields();
};

} // namespace core::realtime

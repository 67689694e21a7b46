#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/AnnouncementListRecord.h"
#include "Classes/Core/RealTime/BlockMembersRecord.h"
#include "Classes/Core/RealTime/CodeLookupRecord.h"
#include "Classes/Core/RealTime/CodeQuoteRecord.h"
#include "Classes/Core/RealTime/F10RawRecord.h"
#include "Classes/Core/RealTime/ResearchReportListRecord.h"
#include "Classes/Core/RealTime/StockNewsListRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace core::realtime {

// The body ("Data") of a gateway reply: one array per kind of result, each empty
// when the reply does not carry that kind.
//
// Every array is mapped element by element, so one element that does not fit
// makes the whole reply map to nothing. F10 elements are checked for the shape
// of their models (F10RawRecord) and kept as JSON; the arrays that no model
// describes take any objects. Keys that are not listed here ("JsonTbl",
// "RepDataZhiBiaoShuChu", "RepDataPaiXu", "RepDataToken"...) are read straight
// from the parsed reply by their readers.
class MarketReplyDataRecord : public core::models::BaseRecord {
public:
    QString Id;
    QList<CodeQuoteRecord> RepDataQuoteDynaSingle;       // "/quote/dyna"
    QList<StockQuoteRecord> RepDataStkData;                   // "/stkdata"
    QList<StockNewsListRecord> RepDataXinWenXinXiOutput; // "/news/stock"
    QList<CodeLookupRecord> RepDataJianPanBaoShuChu;      // "/kbspirit"
    QList<ResearchReportListRecord> RepDataGeGuTouZiYanBaoOutPut;       // "/forecasts/ggtzyb"
    QList<AnnouncementListRecord> RepDataGongGaoXinXiOutput;         // "/announcemt/stock"
    QList<BlockMembersRecord> RepDataBlockObjOutput;          // "/block/obj"
    QList<F10RawRecord> RepDataF10GsgkOutput;                     // company profile
    QList<F10RawRecord> RepDataF10ZygcOutput;                     // main-business composition
    QList<F10RawRecord> RepDataF10GbfhFhkgOutput;                 // dividends and allotments
    QList<F10RawRecord> RepDataF10GlcOutPut;                      // management
    QJsonArray RepDataF10GlcNdbcqkOutPut;                         // not requested by the app
    QList<QJsonObject> RepDataF10GbfhGbjgOutput;                  // share structure
    QList<QJsonObject> RepDataF10GdjcSjkzrOutPut;                 // actual controller
    QList<QJsonObject> RepDataF10GdjcKggdOutPut;                  // not requested by the app
    QList<QJsonObject> RepDataF10GdjcSdgdOutput;                  // top ten shareholders
    QList<F10RawRecord> RepDataF10GdjcGdhsOutput;                 // shareholder counts
    QList<F10RawRecord> RepDataF10CwtsZycwzbOutput;               // key financial indicators
    QList<F10RawRecord> RepDataF10CwtsLrfpbzyOutput;              // income statement summary
    QList<F10RawRecord> RepDataF10CwtsZcfzbzyOutput;              // balance sheet summary
    QList<F10RawRecord> RepDataF10CwtsXjllbzyOutput;              // cash-flow statement summary

    static const foundation::FieldTable<MarketReplyDataRecord> &fields();
};

} // namespace core::realtime

#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/BlockMembersRecord.h"
#include "Classes/Core/RealTime/F10RawRecord.h"
#include "Classes/Core/RealTime/CodeQuoteRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Core/RealTime/StockNewsListRecord.h"
#include "Classes/Core/RealTime/AnnouncementListRecord.h"
#include "Classes/Core/RealTime/CodeLookupRecord.h"
#include "Classes/Core/RealTime/ResearchReportListRecord.h"

#include <QJsonArray>
#include <QList>
#include <QString>

// The body ("Data") of a gateway reply: one array per kind of result, each empty
// when the reply does not carry that kind.
//
// Every array is mapped element by element, so one element that does not fit
// makes the whole reply map to nothing. F10 elements are checked for the shape
// of their models (QVNF10Record) and kept as JSON; the arrays that no model
// describes take any objects. Keys that are not listed here ("JsonTbl",
// "RepDataZhiBiaoShuChu", "RepDataPaiXu", "RepDataToken"...) are read straight
// from the parsed reply by their readers.
class QVNWebSocketData : public QVNBaseModel {
public:
    QString Id;
    QList<QVNGatewayStockDataModel> RepDataQuoteDynaSingle;       // "/quote/dyna"
    QList<QVNGatewayStockModel> RepDataStkData;                   // "/stkdata"
    QList<QVNGatewayStockNewsDataModel> RepDataXinWenXinXiOutput; // "/news/stock"
    QList<QVNKbSpiritResponseModel> RepDataJianPanBaoShuChu;      // "/kbspirit"
    QList<QVNYanBaoDataModel> RepDataGeGuTouZiYanBaoOutPut;       // "/forecasts/ggtzyb"
    QList<QVNGongGaoDataModel> RepDataGongGaoXinXiOutput;         // "/announcemt/stock"
    QList<QVNBlockComponentModel> RepDataBlockObjOutput;          // "/block/obj"
    QList<QVNF10Record> RepDataF10GsgkOutput;                     // company profile
    QList<QVNF10Record> RepDataF10ZygcOutput;                     // main-business composition
    QList<QVNF10Record> RepDataF10GbfhFhkgOutput;                 // dividends and allotments
    QList<QVNF10Record> RepDataF10GlcOutPut;                      // management
    QJsonArray RepDataF10GlcNdbcqkOutPut;                         // not requested by the app
    QList<QJsonObject> RepDataF10GbfhGbjgOutput;                  // share structure
    QList<QJsonObject> RepDataF10GdjcSjkzrOutPut;                 // actual controller
    QList<QJsonObject> RepDataF10GdjcKggdOutPut;                  // not requested by the app
    QList<QJsonObject> RepDataF10GdjcSdgdOutput;                  // top ten shareholders
    QList<QVNF10Record> RepDataF10GdjcGdhsOutput;                 // shareholder counts
    QList<QVNF10Record> RepDataF10CwtsZycwzbOutput;               // key financial indicators
    QList<QVNF10Record> RepDataF10CwtsLrfpbzyOutput;              // income statement summary
    QList<QVNF10Record> RepDataF10CwtsZcfzbzyOutput;              // balance sheet summary
    QList<QVNF10Record> RepDataF10CwtsXjllbzyOutput;              // cash-flow statement summary

    static const fnd::FieldTable<QVNWebSocketData> &fields();
};

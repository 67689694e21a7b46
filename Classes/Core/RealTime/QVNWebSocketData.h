#pragma once

#include "Classes/Core/Models/QVNBaseModel.h"
#include "Classes/Core/RealTime/QVNBlockComponentModel.h"
#include "Classes/Core/RealTime/QVNGatewayStockDataModel.h"
#include "Classes/Core/RealTime/QVNGatewayStockModel.h"
#include "Classes/Core/RealTime/QVNKbSpiritResponseModel.h"

#include <QJsonArray>
#include <QList>
#include <QString>

// The body ("Data") of a gateway reply: one array per kind of result, each empty
// when the reply does not carry that kind.
//
// News, reports, announcements and the F10 arrays stay raw JSON here; their
// readers with the stock screens map the elements. Keys that are not listed here
// ("JsonTbl", "RepDataZhiBiaoShuChu", "RepDataPaiXu", "RepDataToken"...) are read
// straight from the parsed reply by their readers.
class QVNWebSocketData : public QVNBaseModel {
public:
    QString Id;
    QList<QVNGatewayStockDataModel> RepDataQuoteDynaSingle; // "/quote/dyna"
    QList<QVNGatewayStockModel> RepDataStkData;             // "/stkdata"
    QJsonArray RepDataXinWenXinXiOutput;                    // "/news/stock"
    QList<QVNKbSpiritResponseModel> RepDataJianPanBaoShuChu; // "/kbspirit"
    QJsonArray RepDataGeGuTouZiYanBaoOutPut;                // "/forecasts/ggtzyb"
    QJsonArray RepDataGongGaoXinXiOutput;                   // "/announcemt/stock"
    QList<QVNBlockComponentModel> RepDataBlockObjOutput;    // "/block/obj"
    QJsonArray RepDataF10GsgkOutput;        // company profile
    QJsonArray RepDataF10ZygcOutput;        // main-business composition
    QJsonArray RepDataF10GbfhFhkgOutput;    // dividends and allotments
    QJsonArray RepDataF10GlcOutPut;         // management
    QJsonArray RepDataF10GlcNdbcqkOutPut;   // not requested by the app
    QJsonArray RepDataF10GbfhGbjgOutput;    // share structure
    QJsonArray RepDataF10GdjcSjkzrOutPut;   // actual controller
    QJsonArray RepDataF10GdjcKggdOutPut;    // not requested by the app
    QJsonArray RepDataF10GdjcSdgdOutput;    // top ten shareholders
    QJsonArray RepDataF10GdjcGdhsOutput;    // shareholder counts
    QJsonArray RepDataF10CwtsZycwzbOutput;  // key financial indicators
    QJsonArray RepDataF10CwtsLrfpbzyOutput; // income statement summary
    QJsonArray RepDataF10CwtsZcfzbzyOutput; // balance sheet summary
    QJsonArray RepDataF10CwtsXjllbzyOutput; // cash-flow statement summary

    static const fnd::FieldTable<QVNWebSocketData> &fields();
};

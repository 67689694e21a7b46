#include "fuzz/ReplyModels.h"

// The reply models of every feature. The feature folders' models are compiled into
// this program on their own (fuzz/CMakeLists.txt), without their screens.
#include "Classes/Alerts/QVNDynamicMonitorModel.h"
#include "Classes/Core/Models/QVNAlertMessageModel.h"
#include "Classes/Core/Models/QVNInternetPowerModel.h"
#include "Classes/Core/Models/QVNNewStockModel.h"
#include "Classes/Core/Models/QVNPortifolioThemeModel.h"
#include "Classes/Core/Models/QVNPowerGroupStatisModel.h"
#include "Classes/Core/Models/QVNPowerModel.h"
#include "Classes/Core/Models/QVNSearchStockModel.h"
#include "Classes/Core/Models/QVNThemeStockInfo.h"
#include "Classes/Core/Models/QVNTopicModel.h"
#include "Classes/Core/Models/QVNUserInfoModel.h"
#include "Classes/Core/Models/QVNUserPortifolioModel.h"
#include "Classes/Core/RealTime/QVNBlockComponentModel.h"
#include "Classes/Core/RealTime/QVNGatewayStockDataModel.h"
#include "Classes/Core/RealTime/QVNGatewayStockNewsDataModel.h"
#include "Classes/Core/RealTime/QVNGatewayStockNewsModel.h"
#include "Classes/Core/RealTime/QVNGongGaoDataModel.h"
#include "Classes/Core/RealTime/QVNGongGaoModel.h"
#include "Classes/Core/RealTime/QVNKbSpiritDataModel.h"
#include "Classes/Core/RealTime/QVNKbSpiritResponseModel.h"
#include "Classes/Core/RealTime/QVNWebSocketData.h"
#include "Classes/Core/RealTime/QVNWebSocketMessage.h"
#include "Classes/Core/RealTime/QVNYanBaoDataModel.h"
#include "Classes/Core/RealTime/QVNYanBaoModel.h"
#include "Classes/Headlines/QVNHeadLineNewsModel.h"
#include "Classes/Headlines/QVNStockModel.h"
#include "Classes/Market/QVNMarketModel.h"
#include "Classes/Research/QVNAnalyst2Model.h"
#include "Classes/Research/QVNAnalystDetailModel.h"
#include "Classes/Research/QVNAnalystModel.h"
#include "Classes/Research/QVNHotDetailAnalystListModel.h"
#include "Classes/Research/QVNHotStockModel.h"
#include "Classes/Research/QVNHotStocksDetailModel.h"
#include "Classes/Research/QVNQmxReporModel.h"
#include "Classes/Research/QVNStockJudgmentDetailModel.h"
#include "Classes/Research/QVNStockJudgmentModelV2.h"
#include "Classes/Research/StockJudgmentReportsModel.h"
#include "Classes/StockDetail/QVNRepDataF10CwtsLrbFirstMobel.h"
#include "Classes/StockDetail/QVNRepDataF10CwtsLrbModel.h"
#include "Classes/StockDetail/QVNRepDataF10CwtsZCFZBModel.h"
#include "Classes/StockDetail/QVNRepDataF10CwtsZycwzbFirstMobel.h"
#include "Classes/StockDetail/QVNRepDataF10CwtsZycwzbMobel.h"
#include "Classes/StockDetail/QVNRepDataF10GBGDFirstModel.h"
#include "Classes/StockDetail/QVNRepDataF10GBGDModel.h"
#include "Classes/StockDetail/QVNRepDataF10Model.h"
#include "Classes/StockDetail/QVNRepDataF10XJLLBFirstModel.h"
#include "Classes/StockDetail/QVNRepDataF10XJLLBModel.h"
#include "Classes/StockDetail/QVNRepDataF10ZCFZBFirstModel.h"
#include "Classes/StockDetail/QVNRepDataF10ZygcFirstFloorModel.h"
#include "Classes/StockDetail/QVNRepDataF10ZygcModel.h"
#include "Classes/StockDetail/QVNRepDataF10ZygcSecondFloorModel.h"
#include "Classes/StockDetail/QVNRepDataF10fhkgFirstModel.h"
#include "Classes/StockDetail/QVNRepDataF10fhkgModel.h"
#include "Classes/StockDetail/QVNRepDataF10gsggFirstModel.h"
#include "Classes/StockDetail/QVNRepDataF10gsggModel.h"
#include "Classes/Core/Network/QVNHSOauthModel.h"
#include "Classes/Core/RealTime/QVNGatewayStockModel.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Foundation/PropertyList.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cstdlib>

namespace qmfuzz {
namespace {

// Objects mapped per reply at most, so a reply of a million rows stays quick.
constexpr int kMaxObjects = 48;
constexpr int kMaxLevels = 3;
// Longer lists are mapped by the large-reply check of the reply target, one model at a time.
constexpr qsizetype kMaxListRows = 2000;

// A model that maps writes itself back to JSON that maps again (ModelMapper's promise).
template <class Model>
void mapAndWriteBack(const QJsonObject &object)
{
    const std::optional<Model> model = fnd::mapModel<Model>(object);
    if (model && !fnd::mapModel<Model>(fnd::toJson(*model)))
        std::abort();
}

template <class... Models>
void mapAll(const QJsonObject &object)
{
    (mapAndWriteBack<Models>(object), ...);
    // Lists are mapped as a whole too, the way a screen maps its "payload" rows.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isArray() && it.value().toArray().size() <= kMaxListRows)
            (static_cast<void>(fnd::mapArray<Models>(it.value().toArray())), ...);
    }
}

void mapOne(const QJsonObject &object)
{
    mapAll<QVNInternetPowerModel,
           QVNTopicModel,
           QVNUserPortifolioModel,
           QVNNewStockModel,
           QVNThemeStockInfo,
           QVNSearchStockModel,
           QVNPortifolioThemeModel,
           QVNAlertMessageModel,
           QVNUserInfoModel,
           QVNPowerGroupStatisModel,
           QVNPowerModel,
           QVNKbSpiritDataModel,
           QVNGatewayStockNewsModel,
           QVNGongGaoModel,
           QVNKbSpiritResponseModel,
           QVNGatewayStockDataModel,
           QVNWebSocketData,
           QVNYanBaoDataModel,
           QVNGongGaoDataModel,
           QVNBlockComponentModel,
           QVNGatewayStockNewsDataModel,
           QVNYanBaoModel,
           QVNWebSocketMessage,
           QVNRepDataF10GBGDFirstModel,
           QVNRepDataF10CwtsLrbModel,
           QVNRepDataF10Model,
           QVNRepDataF10ZygcSecondFloorModel,
           QVNRepDataF10ZCFZBFirstModel,
           QVNRepDataF10fhkgModel,
           QVNRepDataF10XJLLBFirstModel,
           QVNRepDataF10XJLLBModel,
           QVNRepDataF10CwtsZycwzbMobel,
           QVNRepDataF10CwtsLrbFirstMobel,
           QVNRepDataF10CwtsZCFZBModel,
           QVNRepDataF10CwtsZycwzbFirstMobel,
           QVNRepDataF10gsggFirstModel,
           QVNRepDataF10ZygcModel,
           QVNRepDataF10gsggModel,
           QVNRepDataF10fhkgFirstModel,
           QVNRepDataF10GBGDModel,
           QVNRepDataF10ZygcFirstFloorModel,
           QVNStockModel,
           QVNHeadLineNewsModel,
           QVNAnalyst2Model,
           QVNStockJudgmentDetailModel,
           QVNHotStockModel,
           QVNQmxReporModel,
           QVNAnalystModel,
           QVNAnalystDetailModel,
           StockJudgmentReportsModel,
           QVNHotStocksDetailModel,
           QVNHotDetailAnalystListModel,
           QVNStockJudgmentModelV2,
           QVNMarketModel,
           QVNDynamicMonitorModel>(object);
    if (const auto quote = QVNGatewayStockModel::fromJson(object))
        static_cast<void>(quote->toJson());
    static_cast<void>(QVNHSOauthModel::fromJson(object));
}

void walk(const QJsonValue &value, int level, int &budget)
{
    if (budget <= 0 || level > kMaxLevels)
        return;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        --budget;
        mapOne(object);
        for (auto it = object.begin(); it != object.end() && budget > 0; ++it)
            walk(it.value(), level + 1, budget);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size() && budget > 0; ++i)
            walk(array.at(i), level + 1, budget);
    }
}

} // namespace

void mapThroughEveryModel(const QJsonObject &reply, bool archive)
{
    int budget = kMaxObjects;
    walk(reply, 0, budget);

    // An archived GET keeps its reply as a property list and hands the copy back at
    // the next request: whatever the encoder takes, the decoder must take back.
    if (!archive)
        return;
    const QVariant variant = reply.toVariantMap();
    if (const auto encoded = fnd::PropertyList::encode(variant)) {
        if (!fnd::PropertyList::decode(*encoded))
            std::abort();
    }
}

} // namespace qmfuzz

/*
 * Maps a reply object and the objects nested in it through a fixed list of reply models. Each
 * model that maps must write itself back to JSON that maps again, and with `archive` the whole
 * reply must survive property-list encoding and decoding. mapThroughEveryModel starts walk with
 * one budget of objects. walk goes down objects and arrays depth first and hands each object to
 * mapOne, which runs mapAll over the model list and then the quote and token records. A failed
 * check ends the run with std::abort.
 */
#include "fuzz/ReplyModels.h"

// The reply models of every feature. The feature folders' models are compiled into
// this program on their own (fuzz/CMakeLists.txt), without their screens.
#include "Classes/Alerts/MonitorPostRecord.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Models/InfluenceSummaryRecord.h"
#include "Classes/Core/Models/IpoRecord.h"
#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/Core/Models/InfluenceSourceCountRecord.h"
#include "Classes/Core/Models/InfluenceRecord.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/Models/ThemeLeaderRecord.h"
#include "Classes/Core/Models/ThemeRecord.h"
#include "Classes/Core/Models/UserProfileRecord.h"
#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Classes/Core/RealTime/BlockMembersRecord.h"
#include "Classes/Core/RealTime/CodeQuoteRecord.h"
#include "Classes/Core/RealTime/StockNewsListRecord.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Classes/Core/RealTime/AnnouncementListRecord.h"
#include "Classes/Core/RealTime/AnnouncementRecord.h"
#include "Classes/Core/RealTime/CodeMatchGroupRecord.h"
#include "Classes/Core/RealTime/CodeLookupRecord.h"
#include "Classes/Core/RealTime/MarketReplyDataRecord.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/ResearchReportListRecord.h"
#include "Classes/Core/RealTime/ResearchReportRecord.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Headlines/RelatedStockRecord.h"
#include "Classes/Market/MarketSecurityRecord.h"
#include "Classes/Research/AnalystRecord.h"
#include "Classes/Research/RecommendedStockRecord.h"
#include "Classes/Research/LegacyAnalystRecord.h"
#include "Classes/Research/LegacyReportRecord.h"
#include "Classes/Research/HotStockRecord.h"
#include "Classes/Research/LegacyHotStockRecord.h"
#include "Classes/Research/AnalystReportRecord.h"
#include "Classes/Research/LegacyJudgmentRecord.h"
#include "Classes/Research/AnalystJudgmentRecord.h"
#include "Classes/Research/JudgmentReportRecord.h"
#include "Classes/StockDetail/F10IncomeStatementRecord.h"
#include "Classes/StockDetail/F10IncomeStatementListRecord.h"
#include "Classes/StockDetail/F10BalanceSheetListRecord.h"
#include "Classes/StockDetail/F10KeyFinancialsRecord.h"
#include "Classes/StockDetail/F10KeyFinancialsListRecord.h"
#include "Classes/StockDetail/F10HolderCountRecord.h"
#include "Classes/StockDetail/F10HolderCountListRecord.h"
#include "Classes/StockDetail/F10CompanyProfileRecord.h"
#include "Classes/StockDetail/F10CashFlowRecord.h"
#include "Classes/StockDetail/F10CashFlowListRecord.h"
#include "Classes/StockDetail/F10BalanceSheetRecord.h"
#include "Classes/StockDetail/F10BusinessMixRecord.h"
#include "Classes/StockDetail/F10BusinessMixListRecord.h"
#include "Classes/StockDetail/F10BusinessLineRecord.h"
#include "Classes/StockDetail/F10DividendRecord.h"
#include "Classes/StockDetail/F10DividendListRecord.h"
#include "Classes/StockDetail/F10ManagerRecord.h"
#include "Classes/StockDetail/F10ManagerListRecord.h"
#include "Classes/Core/Network/OpenPlatformTokenRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Foundation/PropertyList.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cstdlib>

namespace qmfuzz {
namespace {

// Objects mapped per reply at most, so a reply of a million rows stays quick.
constexpr int kMaxObjects = 48;
// Levels count from the reply at 0, and an array is a level of its own. A row in an array under a
// key of the reply is at level 2, and anything at level 4 or deeper is skipped.
constexpr int kMaxLevels = 3;
// Longer lists are mapped by the large-reply check of the reply target, one model at a time.
constexpr qsizetype kMaxListRows = 2000;

// A model that maps writes itself back to JSON that maps again (ModelMapper's promise).
template <class Model>
void mapAndWriteBack(const QJsonObject &object)
{
    const std::optional<Model> model = foundation::mapModel<Model>(object);
    // The check runs only when the first mapping succeeded: an object a model refuses is not a
    // fault, but a written-back model that its own type refuses is.
    if (model && !foundation::mapModel<Model>(foundation::toJson(*model)))
        std::abort();
}

// Every model is tried on the same object in list order, whether or not an earlier one mapped. An
// object that fits none of them is simply passed over by each.
template <class... Models>
void mapAll(const QJsonObject &object)
{
    (mapAndWriteBack<Models>(object), ...);
    // Lists are mapped as a whole too, the way a screen maps its "payload" rows.
    for (auto it = object.begin(); it != object.end(); ++it) {
        // An array of 2001 rows is skipped here entirely, not cut down to 2000. The mapped lists
        // are thrown away, since only the mapping itself is under test.
        if (it.value().isArray() && it.value().toArray().size() <= kMaxListRows)
            (static_cast<void>(foundation::mapArray<Models>(it.value().toArray())), ...);
    }
}

void mapOne(const QJsonObject &object)
{
    mapAll<core::models::InfluenceSummaryRecord,
           core::models::ThemeRecord,
           core::models::WatchedStockRecord,
           core::models::IpoRecord,
           core::models::ThemeLeaderRecord,
           core::models::CodeMatchRecord,
           core::models::FollowedThemeRecord,
           core::models::AlertMessageRecord,
           core::models::UserProfileRecord,
           core::models::InfluenceSourceCountRecord,
           core::models::InfluenceRecord,
           core::realtime::CodeMatchGroupRecord,
           core::realtime::StockNewsRecord,
           core::realtime::AnnouncementRecord,
           core::realtime::CodeLookupRecord,
           core::realtime::CodeQuoteRecord,
           core::realtime::MarketReplyDataRecord,
           core::realtime::ResearchReportListRecord,
           core::realtime::AnnouncementListRecord,
           core::realtime::BlockMembersRecord,
           core::realtime::StockNewsListRecord,
           core::realtime::ResearchReportRecord,
           core::realtime::MarketReplyRecord,
           stockdetail::F10HolderCountRecord,
           stockdetail::F10IncomeStatementListRecord,
           stockdetail::F10CompanyProfileRecord,
           stockdetail::F10BusinessLineRecord,
           stockdetail::F10BalanceSheetRecord,
           stockdetail::F10DividendListRecord,
           stockdetail::F10CashFlowRecord,
           stockdetail::F10CashFlowListRecord,
           stockdetail::F10KeyFinancialsListRecord,
           stockdetail::F10IncomeStatementRecord,
           stockdetail::F10BalanceSheetListRecord,
           stockdetail::F10KeyFinancialsRecord,
           stockdetail::F10ManagerRecord,
           stockdetail::F10BusinessMixListRecord,
           stockdetail::F10ManagerListRecord,
           stockdetail::F10DividendRecord,
           stockdetail::F10HolderCountListRecord,
           stockdetail::F10BusinessMixRecord,
           headlines::RelatedStockRecord,
           headlines::HeadlineRecord,
           research::AnalystRecord,
           research::LegacyJudgmentRecord,
           research::HotStockRecord,
           research::AnalystReportRecord,
           research::LegacyAnalystRecord,
           research::RecommendedStockRecord,
           research::JudgmentReportRecord,
           research::LegacyHotStockRecord,
           research::LegacyReportRecord,
           research::AnalystJudgmentRecord,
           market::MarketSecurityRecord,
           alerts::MonitorPostRecord>(object);
    // These two records use their own fromJson instead of the mapper, so they sit outside the
    // write-back check; the quote is only written back, not mapped again.
    if (const auto quote = core::realtime::StockQuoteRecord::fromJson(object))
        static_cast<void>(quote->toJson());
    static_cast<void>(core::network::OpenPlatformTokenRecord::fromJson(object));
}

// `budget` is shared by reference across the whole walk, so every level and branch draws from one
// count. Scalars and the arrays themselves cost nothing; only objects spend it.
void walk(const QJsonValue &value, int level, int &budget)
{
    if (budget <= 0 || level > kMaxLevels)
        return;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Spent before the object is mapped, so the reply itself uses the first unit. For a reply
        // holding one array of 100 objects: the reply takes 48 → 47, the array is free, and rows
        // 0–46 take the rest. Rows 47–99 are never mapped.
        --budget;
        mapOne(object);
        // Testing the budget in the loop stops the remaining siblings as well as deeper children
        // once it reaches 0.
        for (auto it = object.begin(); it != object.end() && budget > 0; ++it)
            walk(it.value(), level + 1, budget);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        // Elements are visited by index in order, so when the budget runs out it is always the
        // later rows that are left unmapped.
        for (qsizetype i = 0; i < array.size() && budget > 0; ++i)
            walk(array.at(i), level + 1, budget);
    }
}

} // namespace

void mapThroughEveryModel(const QJsonObject &reply, bool archive)
{
    // One budget per call: each reply gets at most 48 objects mapped, however many it nests.
    int budget = kMaxObjects;
    walk(reply, 0, budget);

    // An archived GET keeps its reply as a property list and hands the copy back at
    // the next request: whatever the encoder takes, the decoder must take back.
    if (!archive)
        return;
    // The archived copy is built from the variant map of the reply, not from its JSON text, so
    // this is the form the encoder is given here.
    const QVariant variant = reply.toVariantMap();
    // The encoder may refuse a reply, and that is allowed. Only an encoding it did produce must
    // decode again, and the decoded value is not compared with the original.
    if (const auto encoded = foundation::PropertyList::encode(variant)) {
        if (!foundation::PropertyList::decode(*encoded))
            std::abort();
    }
}

} // namespace qmfuzz

#pragma once

#include "Classes/Core/Models/InfluenceRecord.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace headlines {

// The headline feed's client and the influence map of every loaded headline.
//
// The shared store's `powerMap` lives as long as the app: influence replies add or
// replace entries and nothing removes them; the headline cards write their scaled and
// ticked values into the entries they show. A reply that lands after its store has gone
// (only a store made apart from the shared one can go) is dropped. Main thread only.
class HeadlineStore {
public:
    static constexpr char kListMethod[] = "infos/appTopInfos";
    static constexpr char kOneMethod[] = "infos/topInfos/";
    static constexpr char kPowerMethod[] = "effects/topInfo";

    HeadlineStore() = default;
    HeadlineStore(const HeadlineStore &) = delete;
    HeadlineStore &operator=(const HeadlineStore &) = delete;

    static HeadlineStore &shared();

    [[nodiscard]] core::models::InfluenceMap &powerMap() { return *_powerMap; }

    // GET of one list page (7 days) on the main API, the reply unchanged. With
    // `shouldArchive` the stored copy of the list (marked "IsArchiveData") comes first.
    [[nodiscard]] reactive::Signal<QJsonObject> getNewsListWithPage(int page, bool shouldArchive) const;
    // GET of one headline by id, the reply unchanged.
    [[nodiscard]] reactive::Signal<QJsonObject> getNewsInfoById(const QString &newsId) const;
    // The map a reply was merged into, held: the signal replays it to late subscribers,
    // who must still read it when its store has gone since.
    using SharedPowerMap = std::shared_ptr<const core::models::InfluenceMap>;

    // Asks the influence of every headline in `days` (a list reply's day arrays) or in
    // `items`, merges the reply into `powerMap` (a later record of the same rid wins)
    // and sends the map itself. An error leaves the map as it was. When the store has gone
    // by the time the reply lands, the signal ends without a value.
    [[nodiscard]] reactive::Signal<SharedPowerMap> getNewsPower(const QJsonArray &days);
    [[nodiscard]] reactive::Signal<SharedPowerMap> getNewsPower(const QList<HeadlineRecord> &items);

    // Every id followed by ",", in order: the days' headline objects, or the records.
    [[nodiscard]] static QString ridsOf(const QJsonArray &days);
    [[nodiscard]] static QString ridsOf(const QList<HeadlineRecord> &items);
    // The influence records of a reply's "payload"; records without "rid" are left out.
    [[nodiscard]] static QList<core::models::InfluenceRecord> powerRecordsOf(const QJsonObject &reply);

private:
    [[nodiscard]] reactive::Signal<SharedPowerMap> requestPower(const QString &rids);

    // Shared so that a reply still on its way holds only a weak reference to it, and a
    // merged reply's subscribers a strong one.
    std::shared_ptr<core::models::InfluenceMap> _powerMap = std::make_shared<core::models::InfluenceMap>();
};

} // namespace headlines

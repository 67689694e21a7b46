#pragma once

#include "Classes/Core/Models/InfluenceRecord.h"
#include "Classes/Core/Models/InfluenceSourceCountRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace themes {

// The data of one headline influence screen: the headline's 30-day series and its
// counts by source type from the influence API, the latest influence of its related
// themes, and the live quotes of its related themes (request 25, HeadLineThemes) or
// stocks (request 0, HeadLineStocks). HTTP requests start when an operation is called;
// each signal then gives one value per reply or the request's error. The quote
// requests are its owner's (the screen's): the theme page and the watch list send
// requests of the same ids, and whoever asked last owns them. Main thread only.
class HeadlineInfluenceViewModel {
public:
    using QuoteMap = QHash<QString, core::realtime::StockQuoteRecord>;

    static constexpr char kPowerMethod[] = "effects";

    // `owner` owns the quote requests this model sends.
    explicit HeadlineInfluenceViewModel(QObject *owner = nullptr);
    ~HeadlineInfluenceViewModel();
    HeadlineInfluenceViewModel(const HeadlineInfluenceViewModel &) = delete;
    HeadlineInfluenceViewModel &operator=(const HeadlineInfluenceViewModel &) = delete;

    // "effects" rid=<id> count=30: the points in reply order, none without "payload".
    [[nodiscard]] reactive::Signal<std::optional<QList<core::models::InfluenceRecord>>> getAllPowerByNewsId(const QString &newsId);
    // "effects/<id>/sourceTypeCount", the id as one escaped path segment: the rows with
    // their shares, none without "payload".
    [[nodiscard]] reactive::Signal<std::optional<QList<core::models::InfluenceSourceCountRecord>>>
    getPowerGroupStatsByNewsId(const QString &newsId);
    // "effects" rids=<text as given>: every point is stored in the influence map under its
    // rid (ids not in the reply keep theirs); the map is delivered.
    [[nodiscard]] reactive::Signal<core::models::InfluenceMap> getThemesPower(const QString &rids);

    // Cancels 25, then asks the theme quotes of the code list (each code and a comma).
    void getRealThemeInfoWithCodes(const QString &codes);
    // Per reply of request 25 with records of the codes last asked: a new quote map of those
    // records by "Obj", delivered. The theme page's list still on its way when this screen
    // took the id is dropped.
    [[nodiscard]] reactive::Signal<QuoteMap> getRealThemeSignal();
    // Cancels 0, then asks the stock quotes of the code list, highest change first.
    void getRealStockInfoWithCodes(const QString &codes);
    // Per reply of request 0 with records of the codes last asked (the watch list's are
    // dropped): a new quote map as above; those records delivered.
    [[nodiscard]] reactive::Signal<QList<core::realtime::StockQuoteRecord>> getRealStockInfoSignal();
    // Cancels 25, then 0, each only while the owner still owns it.
    void cancelOwnedSubscribes() const;
    // The records of one reply by "Obj", a later record of a code winning.
    [[nodiscard]] static QuoteMap quoteMapOf(const QList<core::realtime::StockQuoteRecord> &records);

    [[nodiscard]] const QuoteMap &codeToModelMap() const { return _codeToModelMap; }
    void setCodeToModelMap(const QuoteMap &map) { _codeToModelMap = map; }
    [[nodiscard]] const core::models::InfluenceMap &codeToPowerMap() const { return _codeToPowerMap; }
    void setCodeToPowerMap(const core::models::InfluenceMap &map) { _codeToPowerMap = map; }

private:
    void takeQuotes(const QList<core::realtime::StockQuoteRecord> &records);

    QPointer<QObject> _owner;
    QuoteMap _codeToModelMap;
    // The codes requests 25 and 0 last asked quotes of.
    std::shared_ptr<QStringList> _themeCodes = std::make_shared<QStringList>();
    std::shared_ptr<QStringList> _stockCodes = std::make_shared<QStringList>();
    core::models::InfluenceMap _codeToPowerMap;
    // Replies that arrive after the view model went away find this gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace themes

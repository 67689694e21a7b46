#pragma once

#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace market {

// The data of the Hong Kong, US and global pages: a market's lists from the maker's
// "quotes" (stored per market with one shared version), one gateway quote request per
// list, and the index tiles' quotes. One per page; main thread only.
class MarketPageViewModel {
public:
    // `owner` (the page) owns the market-data requests this model sends; the market
    // tab's pages send requests of the same ids (51 to 61).
    explicit MarketPageViewModel(QObject *owner = nullptr);
    ~MarketPageViewModel();

    // The list keys in the order their requests go out ("AH" … "WHSC").
    [[nodiscard]] static const QStringList &listKeys();
    // 52 … 61 for a list key, 51 for anything else.
    [[nodiscard]] static int getQidByKey(const QString &key);
    // The settings key of a market's lists: 11 "US", 12 "HQ", 10 any other text.
    [[nodiscard]] static int storeKeyForMarket(const QString &market);

    // GET "quotes" of a market; sends the reply's list dictionary (empty without one)
    // once, after storing it and sending its quote requests, or the request's error.
    [[nodiscard]] reactive::Signal<QVariantMap> getMarketWithMarket(const QString &market, qint64 version);
    // Cancels the key's request id, then the records of every reply of that id.
    // Nothing (and no cancel) for a key outside the table.
    [[nodiscard]] std::optional<reactive::Signal<QList<core::realtime::StockQuoteRecord>>> getHangQingSignalByKey(
        const QString &key) const;
    // Cancels 51, then asks the quotes of `codes` (each followed by a comma) under 51.
    void getIndexInfoWithCodes(const QString &codes);
    [[nodiscard]] reactive::Signal<QList<core::realtime::StockQuoteRecord>> getIndexInfoSignal() const;

    // Code → name of the latest list reply; absent before the first.
    [[nodiscard]] const std::optional<QHash<QString, QString>> &nameCodeMap() const { return _nameCodeMap; }

private:
    void dealMarketPayload(const QVariantMap &lists);
    void getHangQingByCodes(const QString &codes, core::realtime::MarketRequestId id) const;

    QPointer<QObject> _owner;
    std::optional<QHash<QString, QString>> _nameCodeMap;
    std::shared_ptr<bool> _alive;
};

} // namespace market

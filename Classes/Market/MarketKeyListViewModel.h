#pragma once

#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace market {

// The full list of one Hong Kong or US market list: its codes and display names from
// the stored market lists, its quotes from one GET of the gateway's HTTP form.
class MarketKeyListViewModel {
public:
    // The settings key of a list key's market: 10 for "AH" and "HSI", 11 otherwise.
    [[nodiscard]] static int marketKeyForListKey(const QString &key);
    // The request's address, or nothing when no lists are stored for the market. An
    // entry without "obj" is skipped; one without "name" keeps the gateway's name.
    // Codes and the token are percent-encoded for the query.
    [[nodiscard]] std::optional<QString> urlForKey(const QString &key, int mainSortType, int sortType);
    // One value, the quote records of the answer; nothing at all (never) without a
    // stored list; the request's error when it fails.
    reactive::Signal<QList<core::realtime::StockQuoteRecord>> getGlobalStkdataByKey(const QString &key, int mainSortType, int sortType);

    // Code → display name of the list last requested.
    [[nodiscard]] const QHash<QString, QString> &nameCodeMap() const { return _nameCodeMap; }

private:
    QHash<QString, QString> _nameCodeMap;
};

} // namespace market

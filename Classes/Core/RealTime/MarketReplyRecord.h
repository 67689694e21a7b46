#pragma once

#include "Classes/Core/Models/BaseRecord.h"
#include "Classes/Core/RealTime/MarketReplyDataRecord.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace core::realtime {

// The rows of a reply's Data.RepDataStkData that differ from those of the reply of the
// same id before it (`previous`, the very list, shared): a list that still shows
// `previous` redraws only the rows listed in `changed` (ascending).
struct StockRowChanges {
    QList<StockQuoteRecord> previous;
    QList<int> changed;
};

// One reply of the market-data gateway, over the WebSocket or its HTTP form.
class MarketReplyRecord : public core::models::BaseRecord {
public:
    QString Qid;                    // the request id, as text even when sent as a number
    std::optional<double> Err;      // non-zero: the gateway could not serve the request
    std::optional<double> Counter;  // the gateway's reply counter
    std::optional<MarketReplyDataRecord> Data; // none when the reply has no "Data"
    // Set by the client for the replies it compares with their predecessor (the
    // whole-market rankings); never mapped.
    std::shared_ptr<const StockRowChanges> stockRowChanges;

    // The body, or an empty one when the reply has none: every array reads empty.
    [[nodiscard]] const MarketReplyDataRecord &data() const;

    static const foundation::FieldTable<MarketReplyRecord> &fields();
};

} // namespace core::realtime

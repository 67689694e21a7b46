#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"

#include <QByteArrayView>

#include <optional>

namespace core::realtime {

// Reads a quote reply straight from its bytes into the message the model mapper
// makes of the parsed document, with no JSON document in between:
//
//   {"Qid": .., "Err": .., "Counter": .., "Data": {"Id": .., "RepDataStkData": [{..}, ..]}}
//
// in any key order, other top-level keys skipped. It reads only what it can read
// exactly as QJsonDocument and the mapper would, and gives nothing for anything else
// (another shape of "Data", a record field holding an object or array, \u escapes,
// integers beyond 64 bits, numbers that are not finite doubles, a key given twice,
// bytes that are no UTF-8, nesting deeper than 64, a value the mapper would refuse):
// the caller then parses and maps the reply the general way, which decides.
class QuoteReplyReader {
public:
    [[nodiscard]] static std::optional<MarketReplyRecord> read(QByteArrayView bytes);
};

} // namespace core::realtime

#pragma once

#include "Classes/Core/Models/BaseRecord.h"

#include <QString>

namespace core::realtime {

// An item of a stock's news or announcement list: both replies' items carry the same
// keys. `M` is the record built on these fields; the table is its own.
template <class M>
class StockDocumentFields : public core::models::BaseRecord {
public:
    QString title;   // headline
    QString date;    // "yyyyMMddHHmmss"
    QString source;  // publisher
    QString context; // address of the document or of the full text

    static const foundation::FieldTable<M> &fields()
    {
        using F = StockDocumentFields;
        static const auto table = foundation::fields<M>(foundation::field("title", &F::title), foundation::field("date", &F::date),
                                                        foundation::field("source", &F::source),
                                                        foundation::field("context", &F::context));
        return table;
    }
};

} // namespace core::realtime

#include "Classes/Core/RealTime/CodeQuoteRecord.h"

namespace core {

const fnd::FieldTable<CodeQuoteRecord> &CodeQuoteRecord::fields()
{
    using M = CodeQuoteRecord;
    static const auto table = fnd::fields<M>(fnd::field("Obj", &M::Obj), fnd::field("Data", &M::Data));
    return table;
}

} // namespace core

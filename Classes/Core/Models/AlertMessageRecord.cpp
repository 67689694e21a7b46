#include "Classes/Core/Models/AlertMessageRecord.h"

namespace core {

const fnd::FieldTable<AlertMessageRecord> &AlertMessageRecord::fields()
{
    using M = AlertMessageRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("name", &M::name), fnd::field("sCode", &M::sCode),
        fnd::field("price", &M::price), fnd::field("pdfUrl", &M::pdfUrl),
        fnd::field("time", &M::time), fnd::field("insertTime", &M::insertTime),
        fnd::field("messageType", &M::messageType), fnd::field("policyType", &M::policyType));
    return table;
}

} // namespace core

/*
 * Lists the eight JSON keys an alert message maps from, each under its member's own name. None is
 * marked required, so a push that lacks any of them still maps.
 */
#include "Classes/Core/Models/AlertMessageRecord.h"

namespace core::models {

const foundation::FieldTable<AlertMessageRecord> &AlertMessageRecord::fields()
{
    using M = AlertMessageRecord;
    // Built once, on the first call, and shared by every later mapping and write-back.
    static const auto table = foundation::fields<M>(
        foundation::field("name", &M::name), foundation::field("sCode", &M::sCode),
        foundation::field("price", &M::price), foundation::field("pdfUrl", &M::pdfUrl),
        foundation::field("time", &M::time), foundation::field("insertTime", &M::insertTime),
        foundation::field("messageType", &M::messageType), foundation::field("policyType", &M::policyType));
    return table;
}

} // namespace core::models

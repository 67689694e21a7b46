/*
 * Binds the seven reply keys of a business line, each to the text field of the same name. The
 * table is a function-local static, built once on the first call and returned by reference to
 * every caller.
 */
#include "Classes/StockDetail/F10BusinessLineRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10BusinessLineRecord> &F10BusinessLineRecord::fields()
{
    using M = F10BusinessLineRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("hy", &M::hy),
        foundation::field("lb", &M::lb),
        foundation::field("mll", &M::mll),
        foundation::field("zycb", &M::zycb),
        foundation::field("zylr", &M::zylr),
        foundation::field("zysr", &M::zysr),
        foundation::field("zysrzb", &M::zysrzb));
    return table;
}

} // namespace stockdetail

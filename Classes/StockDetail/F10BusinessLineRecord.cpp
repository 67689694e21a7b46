#include "Classes/StockDetail/F10BusinessLineRecord.h"

namespace stock {

const fnd::FieldTable<F10BusinessLineRecord> &F10BusinessLineRecord::fields()
{
    using M = F10BusinessLineRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("hy", &M::hy),
        fnd::field("lb", &M::lb),
        fnd::field("mll", &M::mll),
        fnd::field("zycb", &M::zycb),
        fnd::field("zylr", &M::zylr),
        fnd::field("zysr", &M::zysr),
        fnd::field("zysrzb", &M::zysrzb));
    return table;
}

} // namespace stock

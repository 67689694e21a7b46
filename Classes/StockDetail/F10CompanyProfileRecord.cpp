#include "Classes/StockDetail/F10CompanyProfileRecord.h"

namespace stock {

const fnd::FieldTable<F10CompanyProfileRecord> &F10CompanyProfileRecord::fields()
{
    using M = F10CompanyProfileRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("RegionName", &M::RegionName),
        fnd::field("bgdz", &M::bgdz),
        fnd::field("cz", &M::cz),
        fnd::field("dh", &M::dh),
        fnd::field("dm", &M::dm),
        fnd::field("dmcz", &M::dmcz),
        fnd::field("dmdh", &M::dmdh),
        fnd::field("dmdzyx", &M::dmdzyx),
        fnd::field("dsz", &M::dsz),
        fnd::field("dzxx", &M::dzxx),
        fnd::field("frdb", &M::frdb),
        fnd::field("fxj", &M::fxj),
        fnd::field("fxl", &M::fxl),
        fnd::field("gsdm", &M::gsdm),
        fnd::field("gsjs", &M::gsjs),
        fnd::field("gsmc", &M::gsmc),
        fnd::field("gswz", &M::gswz),
        fnd::field("kjsws", &M::kjsws),
        fnd::field("obj", &M::obj),
        fnd::field("srkpj", &M::srkpj),
        fnd::field("sshy", &M::sshy),
        fnd::field("ssqy", &M::ssqy),
        fnd::field("ssrq", &M::ssrq),
        fnd::field("sstjr", &M::sstjr),
        fnd::field("yb", &M::yb),
        fnd::field("ywqc", &M::ywqc),
        fnd::field("zcdz", &M::zcdz),
        fnd::field("zcxs", &M::zcxs),
        fnd::field("zgrq", &M::zgrq),
        fnd::field("zjl", &M::zjl),
        fnd::field("zqdb", &M::zqdb),
        fnd::field("zqlx", &M::zqlx),
        fnd::field("zyfw", &M::zyfw));
    return table;
}

} // namespace stock

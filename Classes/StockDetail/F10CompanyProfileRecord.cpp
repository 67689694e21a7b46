/*
 * Gives the company profile record its field table. It pairs each of the 33 text members with the
 * key it is stored under, each key spelled exactly as its member.
 */
#include "Classes/StockDetail/F10CompanyProfileRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10CompanyProfileRecord> &F10CompanyProfileRecord::fields()
{
    using M = F10CompanyProfileRecord;
    // Entries run in byte order of their keys, which puts the capitalised "RegionName" ahead of
    // the lowercase ones. Each member appears once, and a new member needs its own entry here to
    // be in the table.
    static const auto table = foundation::fields<M>(
        foundation::field("RegionName", &M::RegionName),
        foundation::field("bgdz", &M::bgdz),
        foundation::field("cz", &M::cz),
        foundation::field("dh", &M::dh),
        foundation::field("dm", &M::dm),
        foundation::field("dmcz", &M::dmcz),
        foundation::field("dmdh", &M::dmdh),
        foundation::field("dmdzyx", &M::dmdzyx),
        foundation::field("dsz", &M::dsz),
        foundation::field("dzxx", &M::dzxx),
        foundation::field("frdb", &M::frdb),
        foundation::field("fxj", &M::fxj),
        foundation::field("fxl", &M::fxl),
        foundation::field("gsdm", &M::gsdm),
        foundation::field("gsjs", &M::gsjs),
        foundation::field("gsmc", &M::gsmc),
        foundation::field("gswz", &M::gswz),
        foundation::field("kjsws", &M::kjsws),
        foundation::field("obj", &M::obj),
        foundation::field("srkpj", &M::srkpj),
        foundation::field("sshy", &M::sshy),
        foundation::field("ssqy", &M::ssqy),
        foundation::field("ssrq", &M::ssrq),
        foundation::field("sstjr", &M::sstjr),
        foundation::field("yb", &M::yb),
        foundation::field("ywqc", &M::ywqc),
        foundation::field("zcdz", &M::zcdz),
        foundation::field("zcxs", &M::zcxs),
        foundation::field("zgrq", &M::zgrq),
        foundation::field("zjl", &M::zjl),
        foundation::field("zqdb", &M::zqdb),
        foundation::field("zqlx", &M::zqlx),
        foundation::field("zyfw", &M::zyfw));
    // The returned reference stays valid for the whole run, since it points at the function-local
    // static.
    return table;
}

} // namespace stockdetail

/*
 * Gives the mapper of a reply body the pairs of JSON key and member it reads and writes. Each key
 * string equals its member's name, so renaming a member means changing its string here too.
 */
#include "Classes/Core/RealTime/MarketReplyDataRecord.h"

namespace core::realtime {

// The table is a function-local static, built on the first call and shared by every later caller.
const foundation::FieldTable<MarketReplyDataRecord> &MarketReplyDataRecord::fields()
{
    using M = MarketReplyDataRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Id", &M::Id),
        foundation::field("RepDataQuoteDynaSingle", &M::RepDataQuoteDynaSingle),
        foundation::field("RepDataStkData", &M::RepDataStkData),
        foundation::field("RepDataXinWenXinXiOutput", &M::RepDataXinWenXinXiOutput),
        foundation::field("RepDataJianPanBaoShuChu", &M::RepDataJianPanBaoShuChu),
        foundation::field("RepDataGeGuTouZiYanBaoOutPut", &M::RepDataGeGuTouZiYanBaoOutPut),
        foundation::field("RepDataGongGaoXinXiOutput", &M::RepDataGongGaoXinXiOutput),
        foundation::field("RepDataBlockObjOutput", &M::RepDataBlockObjOutput),
        foundation::field("RepDataF10GsgkOutput", &M::RepDataF10GsgkOutput),
        foundation::field("RepDataF10ZygcOutput", &M::RepDataF10ZygcOutput),
        foundation::field("RepDataF10GbfhFhkgOutput", &M::RepDataF10GbfhFhkgOutput),
        foundation::field("RepDataF10GlcOutPut", &M::RepDataF10GlcOutPut),
        foundation::field("RepDataF10GlcNdbcqkOutPut", &M::RepDataF10GlcNdbcqkOutPut),
        foundation::field("RepDataF10GbfhGbjgOutput", &M::RepDataF10GbfhGbjgOutput),
        foundation::field("RepDataF10GdjcSjkzrOutPut", &M::RepDataF10GdjcSjkzrOutPut),
        foundation::field("RepDataF10GdjcKggdOutPut", &M::RepDataF10GdjcKggdOutPut),
        foundation::field("RepDataF10GdjcSdgdOutput", &M::RepDataF10GdjcSdgdOutput),
        foundation::field("RepDataF10GdjcGdhsOutput", &M::RepDataF10GdjcGdhsOutput),
        foundation::field("RepDataF10CwtsZycwzbOutput", &M::RepDataF10CwtsZycwzbOutput),
        foundation::field("RepDataF10CwtsLrfpbzyOutput", &M::RepDataF10CwtsLrfpbzyOutput),
        foundation::field("RepDataF10CwtsZcfzbzyOutput", &M::RepDataF10CwtsZcfzbzyOutput),
        foundation::field("RepDataF10CwtsXjllbzyOutput", &M::RepDataF10CwtsXjllbzyOutput));
    // The reference stays valid for the rest of the program, so callers may keep it.
    return table;
}

} // namespace core::realtime

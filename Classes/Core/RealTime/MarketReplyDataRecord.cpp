#include "Classes/Core/RealTime/MarketReplyDataRecord.h"

namespace core {

const fnd::FieldTable<MarketReplyDataRecord> &MarketReplyDataRecord::fields()
{
    using M = MarketReplyDataRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("Id", &M::Id),
        fnd::field("RepDataQuoteDynaSingle", &M::RepDataQuoteDynaSingle),
        fnd::field("RepDataStkData", &M::RepDataStkData),
        fnd::field("RepDataXinWenXinXiOutput", &M::RepDataXinWenXinXiOutput),
        fnd::field("RepDataJianPanBaoShuChu", &M::RepDataJianPanBaoShuChu),
        fnd::field("RepDataGeGuTouZiYanBaoOutPut", &M::RepDataGeGuTouZiYanBaoOutPut),
        fnd::field("RepDataGongGaoXinXiOutput", &M::RepDataGongGaoXinXiOutput),
        fnd::field("RepDataBlockObjOutput", &M::RepDataBlockObjOutput),
        fnd::field("RepDataF10GsgkOutput", &M::RepDataF10GsgkOutput),
        fnd::field("RepDataF10ZygcOutput", &M::RepDataF10ZygcOutput),
        fnd::field("RepDataF10GbfhFhkgOutput", &M::RepDataF10GbfhFhkgOutput),
        fnd::field("RepDataF10GlcOutPut", &M::RepDataF10GlcOutPut),
        fnd::field("RepDataF10GlcNdbcqkOutPut", &M::RepDataF10GlcNdbcqkOutPut),
        fnd::field("RepDataF10GbfhGbjgOutput", &M::RepDataF10GbfhGbjgOutput),
        fnd::field("RepDataF10GdjcSjkzrOutPut", &M::RepDataF10GdjcSjkzrOutPut),
        fnd::field("RepDataF10GdjcKggdOutPut", &M::RepDataF10GdjcKggdOutPut),
        fnd::field("RepDataF10GdjcSdgdOutput", &M::RepDataF10GdjcSdgdOutput),
        fnd::field("RepDataF10GdjcGdhsOutput", &M::RepDataF10GdjcGdhsOutput),
        fnd::field("RepDataF10CwtsZycwzbOutput", &M::RepDataF10CwtsZycwzbOutput),
        fnd::field("RepDataF10CwtsLrfpbzyOutput", &M::RepDataF10CwtsLrfpbzyOutput),
        fnd::field("RepDataF10CwtsZcfzbzyOutput", &M::RepDataF10CwtsZcfzbzyOutput),
        fnd::field("RepDataF10CwtsXjllbzyOutput", &M::RepDataF10CwtsXjllbzyOutput));
    return table;
}

} // namespace core

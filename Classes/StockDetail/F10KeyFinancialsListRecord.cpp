#include "Classes/StockDetail/F10KeyFinancialsListRecord.h"

const fnd::FieldTable<QVNRepDataF10CwtsZycwzbMobel> &QVNRepDataF10CwtsZycwzbMobel::fields()
{
    using M = QVNRepDataF10CwtsZycwzbMobel;
    static const auto table = fnd::fields<M>(
        fnd::field("Obj", &M::Obj),
        fnd::field("Data", &M::Data));
    return table;
}

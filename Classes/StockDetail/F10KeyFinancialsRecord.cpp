#include "Classes/StockDetail/F10KeyFinancialsRecord.h"

namespace stock {

const fnd::FieldTable<F10KeyFinancialsRecord> &F10KeyFinancialsRecord::fields()
{
    using M = F10KeyFinancialsRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("bbgbr", &M::bbgbr),
        fnd::field("date", &M::date),
        fnd::field("gdqy", &M::gdqy),
        fnd::field("jlrl", &M::jlrl),
        fnd::field("kjssjyj", &M::kjssjyj),
        fnd::field("ldbl", &M::ldbl),
        fnd::field("mggjj", &M::mggjj),
        fnd::field("mgjzc", &M::mgjzc),
        fnd::field("mgwfplr", &M::mgwfplr),
        fnd::field("sdbl", &M::sdbl),
        fnd::field("tbjzcsyl", &M::tbjzcsyl),
        fnd::field("tbmgsy", &M::tbmgsy),
        fnd::field("xsmll", &M::xsmll),
        fnd::field("yylrl", &M::yylrl),
        fnd::field("jbmgsy", &M::jbmgsy),
        fnd::field("mgjyxjll", &M::mgjyxjll),
        fnd::field("jqjzcsyl", &M::jqjzcsyl));
    return table;
}

} // namespace stock

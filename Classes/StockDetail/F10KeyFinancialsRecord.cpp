#include "Classes/StockDetail/F10KeyFinancialsRecord.h"

const fnd::FieldTable<QVNRepDataF10CwtsZycwzbFirstMobel> &QVNRepDataF10CwtsZycwzbFirstMobel::fields()
{
    using M = QVNRepDataF10CwtsZycwzbFirstMobel;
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

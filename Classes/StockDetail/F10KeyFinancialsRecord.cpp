/*
 * Field table for one key-indicator period, pairing seventeen members with keys spelled as the
 * members. The financials cell reads date and six of them.
 */
#include "Classes/StockDetail/F10KeyFinancialsRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10KeyFinancialsRecord> &F10KeyFinancialsRecord::fields()
{
    using M = F10KeyFinancialsRecord;
    // The last three entries (jbmgsy, mgjyxjll, jqjzcsyl) come after an alphabetical run. All
    // three are among the six the financials cell shows.
    static const auto table = foundation::fields<M>(
        foundation::field("bbgbr", &M::bbgbr),
        foundation::field("date", &M::date),
        foundation::field("gdqy", &M::gdqy),
        foundation::field("jlrl", &M::jlrl),
        foundation::field("kjssjyj", &M::kjssjyj),
        foundation::field("ldbl", &M::ldbl),
        foundation::field("mggjj", &M::mggjj),
        foundation::field("mgjzc", &M::mgjzc),
        foundation::field("mgwfplr", &M::mgwfplr),
        foundation::field("sdbl", &M::sdbl),
        foundation::field("tbjzcsyl", &M::tbjzcsyl),
        foundation::field("tbmgsy", &M::tbmgsy),
        foundation::field("xsmll", &M::xsmll),
        foundation::field("yylrl", &M::yylrl),
        foundation::field("jbmgsy", &M::jbmgsy),
        foundation::field("mgjyxjll", &M::mgjyxjll),
        foundation::field("jqjzcsyl", &M::jqjzcsyl));
    return table;
}

} // namespace stockdetail

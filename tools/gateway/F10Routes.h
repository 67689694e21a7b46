#pragma once

#include <QDate>
#include <QString>

namespace gateway {

class Gateway;

// The company data ("F10") over the gateway's HTTP form: twelve GET paths, each
// "/f10/...?obj=C&token=T", answering a market message whose "Data" holds one
// array ("RepDataF10...Output") with one element for a known stock and none for
// any other code. 401 for a token the gateway did not issue.
//
// Every list of periods is oldest first; dates are "yyyy-MM-dd HH:mm:ss";
// amounts are in 万 and carry "dw"; some figures are negative. Every stock has
// eight report periods, five dividend plans, six managers, five holder-count
// dates and ten top holders (largest first). The dates follow the market day: the
// newest report period is 03-31 of the report year (reportYear()), the newest
// dividend's record and ex-dates that year's 05-04 and 05-05, the oldest plan's
// period 12-31 three years before.
void installF10Routes(Gateway &gateway);

namespace f10 {

// The twelve paths, in the order the pages ask for them: profile, main business,
// dividends, management; share structure, actual controller, top holders,
// holder counts; key indicators, income, balance sheet, cash flow.
const QStringList &paths();
// The year of the newest report period: the market day's year once its 05-05 (the
// newest dividend's ex-date) has passed, else the year before.
[[nodiscard]] int reportYear(const QDate &marketDay);
// The stock whose statements state their amounts in 元 ("dw" "元").
const QString &yuanStockCode();
// The stock with twelve top holders in its latest period.
const QString &twelveHoldersCode();

} // namespace f10
} // namespace gateway

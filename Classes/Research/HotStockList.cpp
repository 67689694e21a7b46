#include "Classes/Research/HotStockList.h"

#include "Classes/Research/HotStockCell.h"
#include "Classes/Research/ResearchRequests.h"
#include "Platform/Foundation/ModelMapper.h"

namespace research {

void HotStockList::takePage(int page, const QJsonObject &reply)
{
    const QList<HotStockRecord> list =
        foundation::mapArray<HotStockRecord>(reply.value(QStringLiteral("payload"))).value_or(QList<HotStockRecord>());
    if (page == 1) {
        stocks.clear();
        codes.clear();
        quotes.clear();
    }
    for (const HotStockRecord &hot : list) {
        stocks.append(hot);
        codes += ResearchRequests::marketCode(hot.sCode) + QLatin1Char(',');
    }
}

void HotStockList::configureCell(HotStockCell *cell, int row) const
{
    const HotStockRecord &hot = stocks.at(row);
    const auto quote = quotes.constFind(ResearchRequests::marketCode(hot.sCode));
    if (quote != quotes.cend())
        cell->configureCellWithGatewayModel(*quote, hot);
    else
        cell->configureCell(hot);
}

} // namespace research

#include "Classes/Research/HotStockList.h"

#include "Classes/Research/ResearchRequests.h"
#include "Classes/Research/HotStockCell.h"
#include "Platform/Foundation/ModelMapper.h"

void QVNHotStockList::takePage(int page, const QJsonObject &reply)
{
    const QList<QVNHotStockModel> list =
        fnd::mapArray<QVNHotStockModel>(reply.value(QStringLiteral("payload"))).value_or(QList<QVNHotStockModel>());
    if (page == 1) {
        stocks.clear();
        codes.clear();
        quotes.clear();
    }
    for (const QVNHotStockModel &hot : list) {
        stocks.append(hot);
        codes += QVNAnalystViewModel::marketCode(hot.sCode) + QLatin1Char(',');
    }
}

void QVNHotStockList::configureCell(QVNHotStocksCell *cell, int row) const
{
    const QVNHotStockModel &hot = stocks.at(row);
    const auto quote = quotes.constFind(QVNAnalystViewModel::marketCode(hot.sCode));
    if (quote != quotes.cend())
        cell->configureCellWithGatewayModel(*quote, hot);
    else
        cell->configureCell(hot);
}

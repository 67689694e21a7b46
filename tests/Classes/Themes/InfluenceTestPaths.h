#pragma once

#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/InfluenceRoutes.h"

#include <QString>

namespace qmtest {

// The requests of the headline influence screen: the 30-day series, the live quotes of the
// related themes (request id 25) and of the headline's stocks (request id 0), and the counts
// by source type of one headline.
inline const QString kEffectsPath = QString::fromLatin1(gateway::FavorThemes::kEffectsPath);
inline const QString kThemeQuotes =
    QStringLiteral("/stkdata?obj=%1&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia&&sub=1&mode=2&qid=25");
inline const QString kStockQuotes = QStringLiteral("/stkdata?obj=%1&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,"
                                                   "ShiFouTingPai,ZhangDie,ZuiXinJia&&sub=1&mode=2&qid=0");

inline QString countsPath(const QString &rid)
{
    return QString::fromLatin1(gateway::InfluenceRoutes::kEffectsPrefix) + rid
        + QString::fromLatin1(gateway::InfluenceRoutes::kSourceTypeTail);
}

} // namespace qmtest

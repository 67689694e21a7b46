#include "Classes/WatchList/StockWebScreen.h"

#include "Classes/Core/Network/UrlTable.h"

namespace watchlist {

StockWebScreen::StockWebScreen(QObject *parent)
    : core::BaseWebScreen(parent)
{
}

StockWebScreen::~StockWebScreen() = default;

QString StockWebScreen::pageAddress(const QString &stockCode)
{
    return core::UrlTable::at(core::UrlTable::MakerSite) + QStringLiteral("/stockDetails?stockId=") + stockCode;
}

void StockWebScreen::viewDidLoad()
{
    core::BaseWebScreen::viewDidLoad();
    loadRequestWithUrl(pageAddress(_stockCode));
    showLoadingView();
}

} // namespace watchlist

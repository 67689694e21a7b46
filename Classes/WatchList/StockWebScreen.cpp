/*
 * Shows one stock's page from the maker's site inside a web screen.
 */
#include "Classes/WatchList/StockWebScreen.h"

#include "Classes/Core/Network/UrlTable.h"

namespace watchlist {

StockWebScreen::StockWebScreen(QObject *parent)
    : core::baseui::BaseWebScreen(parent)
{
}

StockWebScreen::~StockWebScreen() = default;

QString StockWebScreen::pageAddress(const QString &stockCode)
{
    return core::network::UrlTable::at(core::network::UrlTable::MakerSite) + QStringLiteral("/stockDetails?stockId=") + stockCode;
}

void StockWebScreen::viewDidLoad()
{
    core::baseui::BaseWebScreen::viewDidLoad();
    // The code is read here, so setStockCode must be called before the view loads.
    loadRequestWithUrl(pageAddress(_stockCode));
    showLoadingView();
}

} // namespace watchlist

#include "Classes/WatchList/StockWebScreen.h"

#include "Classes/Core/Network/UrlTable.h"

QVNPortifolioWebVC::QVNPortifolioWebVC(QObject *parent)
    : QVNBaseWebViewController(parent)
{
}

QVNPortifolioWebVC::~QVNPortifolioWebVC() = default;

QString QVNPortifolioWebVC::pageAddress(const QString &stockCode)
{
    return QVNUrlTable::at(QVNUrlTable::MakerSite) + QStringLiteral("/stockDetails?stockId=") + stockCode;
}

void QVNPortifolioWebVC::viewDidLoad()
{
    QVNBaseWebViewController::viewDidLoad();
    loadRequestWithUrl(pageAddress(_stockCode));
    showLoadingView();
}

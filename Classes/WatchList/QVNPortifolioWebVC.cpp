/*
 * Shows one stock's detail web page, built from the maker site's base address and _stockCode, and
 * loads it with a loading indicator when the view loads.
 */
#include "Classes/WatchList/QVNPortifolioWebVC.h"

#include "Classes/Core/Network/QVNUrlTable.h"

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

#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Research/ResearchRequests.h"
#include "Classes/Research/HotStockList.h"

#include <QHash>
#include <QList>
#include <QString>

// The first-version hot-stock list ("最热个股"), opened by the first-version ranking: the
// hot rows of the research tab, each opening the first-version judgment page.
class QVNHotStockViewController : public QVNBaseTableViewVC {
    Q_OBJECT
public:
    static constexpr qreal kTableTop = 45;

    explicit QVNHotStockViewController(QObject *parent = nullptr);
    ~QVNHotStockViewController() override;

    [[nodiscard]] const QList<QVNHotStockModel> &hotStocks() const { return _hot.stocks; }
    [[nodiscard]] QString codeText() const { return _hot.codes; }
    [[nodiscard]] const QHash<QString, QVNGatewayStockModel> &quotes() const { return _hot.quotes; }

    void loadDataSource() override;
    // The row's buttons: the target-range popup and the stock screen.
    void showTargetRange(int row);
    void openStock(int row);

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    qreal heightForFooterInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void showTargetRange(const QVNHotStockModel &hot);
    void openStock(const QVNHotStockModel &hot);

    QVNAnalystViewModel _client{this}; // owns the hot stocks' live quotes
    QVNHotStockList _hot;
    rx::SerialDisposable _request;
    rx::CompositeDisposable _disposables; // keep last
};

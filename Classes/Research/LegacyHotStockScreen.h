#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Research/HotStockList.h"
#include "Classes/Research/ResearchRequests.h"

#include <QHash>
#include <QList>
#include <QString>

namespace research {

// The first-version hot-stock list ("最热个股"), opened by the first-version ranking: the
// hot rows of the research tab, each opening the first-version judgment page.
class LegacyHotStockScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kTableTop = 45;

    explicit LegacyHotStockScreen(QObject *parent = nullptr);
    ~LegacyHotStockScreen() override;

    [[nodiscard]] const QList<HotStockRecord> &hotStocks() const { return _hot.stocks; }
    [[nodiscard]] QString codeText() const { return _hot.codes; }
    [[nodiscard]] const QHash<QString, core::realtime::StockQuoteRecord> &quotes() const { return _hot.quotes; }

    void loadDataSource() override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    ResearchRequests _client{this}; // owns the hot stocks' live quotes
    HotStockList _hot{this};        // the table's rows
    reactive::SerialDisposable _request;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace research

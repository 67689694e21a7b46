#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/StockDetail/F10BalanceSheetListRecord.h"
#include "Classes/StockDetail/F10BusinessMixListRecord.h"
#include "Classes/StockDetail/F10CashFlowListRecord.h"
#include "Classes/StockDetail/F10CompanyProfileRecord.h"
#include "Classes/StockDetail/F10DividendListRecord.h"
#include "Classes/StockDetail/F10HolderCountListRecord.h"
#include "Classes/StockDetail/F10IncomeStatementListRecord.h"
#include "Classes/StockDetail/F10KeyFinancialsListRecord.h"
#include "Classes/StockDetail/F10ManagerListRecord.h"
#include "Classes/StockDetail/F10PageBarDelegate.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace ui {
class TableView;
class TableViewCell;
}

namespace stockdetail {

// The "概况(F10)" tab of the stock screen: the company data of one stock in three
// pages, "简况" (0), "股本股东" (1) and "财务" (2), chosen by a bar of three buttons.
// The tab owns the twelve lists, sends their requests and answers for its rows; the
// hosting screen only forwards its table's questions for the tab's section:
//
//   rows:   numberOfRows()                        (always 2)
//   height: heightForRow(indexPath.row)            (row 0 the page bar, 50; row 1 the page)
//   cell:   cellForRow(tableView, indexPath.row)
//
// and calls JudgmentF10() when the tab is selected, getF10() from its loading
// (pull-to-refresh, a new stock) while the tab is selected, clearAllData() when it
// clears, and sets the stock with setSCode(). Each reply, and a failure of the
// requests that say so, calls the reload handler, which reloads the host's table.
//
// Requests go through the gateway's HTTP form; each path holds one request at a
// time, so a newer request of a path drops the older one's reply. Main thread only.
class F10Tab : public QObject, public F10PageBarDelegate {
    Q_OBJECT
public:
    static constexpr int kRowCount = 2;
    static constexpr qreal kPageBarHeight = 50;
    static constexpr char kPageBarIdentifier[] = "topF10";
    enum Page : qint64 { Profile = 0, Shareholders = 1, Financials = 2 };

    explicit F10Tab(QObject *parent = nullptr);
    ~F10Tab() override;

    // The market-prefixed code whose data the pages request.
    void setSCode(const QString &code) { _sCode = code; }
    [[nodiscard]] QString sCode() const { return _sCode; }
    void setReloadHandler(std::function<void()> handler) { _reload = std::move(handler); }

    [[nodiscard]] int numberOfRows() const { return kRowCount; }
    [[nodiscard]] qreal heightForRow(int row) const;
    // Row 0: the page bar's cell ("topF10"); row 1: the current page's cell,
    // configured with the page's four lists. Reuses the table's cells.
    [[nodiscard]] ui::TableViewCell *cellForRow(ui::TableView &tableView, int row);

    // The current page; changed only by the page bar.
    [[nodiscard]] qint64 F10Index() const { return _F10Index; }
    // The page bar's call: shows that page (JudgmentF10).
    void upDataTableView(qint64 index) override;
    // Reloads when the current page's deciding list holds data, else requests the page.
    void JudgmentF10();
    // Requests the current page's four lists.
    void getF10();
    void jkF10CellRequest();
    void gbgdF10Request();
    void cwF10Request();

    [[nodiscard]] qint64 jkCellHeight() const;
    [[nodiscard]] qint64 gbgdCellHeight() const;
    [[nodiscard]] double cwCellHeight() const { return kFinanceHeight; }

    // Forgets all twelve lists and drops the replies still awaited (the page stays).
    void clearAllData();

    // Page 0.
    std::optional<QList<F10CompanyProfileRecord>> F10ProfileDataSource;
    std::optional<QList<F10BusinessMixListRecord>> F10BusinessMixDataSource;
    std::optional<QList<F10DividendListRecord>> F10JKfhkgDataSource;
    std::optional<QList<F10ManagerListRecord>> F10JKgsggDataSource;
    // Page 1: share structure, actual controller and top holders stay plain objects.
    std::optional<QList<QJsonObject>> F10GBGDDataSource;
    std::optional<QList<QJsonObject>> F10GBGDxjkzrDataSource;
    std::optional<QList<QJsonObject>> F10GBGDcgblDataSource;
    std::optional<QList<F10HolderCountListRecord>> F10GBGDgdhsDataSource;
    // Page 2.
    std::optional<QList<F10KeyFinancialsListRecord>> F10FinancialsDataSource;
    std::optional<QList<F10IncomeStatementListRecord>> F10IncomeStatementDataSource;
    std::optional<QList<F10BalanceSheetListRecord>> F10BalanceSheetDataSource;
    std::optional<QList<F10CashFlowListRecord>> F10CashFlowDataSource;

private:
    static constexpr double kFinanceHeight = 580;
    static constexpr int kPathCount = 12;

    void reloadTable();
    // Sends the request of path `slot`; `store` takes the reply's message (none for a
    // reply that does not fit), `reloadOnError` reloads the table after a failure.
    void request(int slot, std::function<void(const std::optional<core::realtime::MarketReplyRecord> &)> store, bool reloadOnError);
    [[nodiscard]] reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> f10Signal(const QString &path) const;

    QString _sCode;
    qint64 _F10Index = Profile;
    std::function<void()> _reload;
    std::array<reactive::SerialDisposable, kPathCount> _requests;
};

} // namespace stockdetail

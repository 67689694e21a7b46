#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Research/LegacyReportRecord.h"
#include "Classes/Research/HotStockRecord.h"

#include <QList>
#include "Classes/Research/LegacyJudgmentHeaderView.h"

#include <QPointer>

class QVNreadView;

// The first-version "个股研判" of one hot stock: its header, then one card per report of
// five years, each opening the report.
class QVNReadViewController : public QVNBaseTableViewVC {
    Q_OBJECT
public:
    explicit QVNReadViewController(QObject *parent = nullptr);
    ~QVNReadViewController() override;

    [[nodiscard]] const QVNHotStockModel &hotModel() const { return _hotModel; }
    void setHotModel(const QVNHotStockModel &hotModel) { _hotModel = hotModel; }
    [[nodiscard]] QVNreadView *readView() const { return _readView; }
    [[nodiscard]] const QList<QVNHotDetailAnalystListModel> &records() const { return _records; }

    void loadDataSource() override;
    void openReport(int section);
    // Kept for the card's layout; does nothing.
    void selectBtnClick() {}

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    qreal heightForFooterInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void openReport(const QVNHotDetailAnalystListModel &record);

    QVNHotStockModel _hotModel;
    QList<QVNHotDetailAnalystListModel> _records;
    QPointer<QVNreadView> _readView;
    qreal _headerBlockHeight = 0;
    rx::SerialDisposable _request; // keep last
};

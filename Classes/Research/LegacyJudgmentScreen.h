/*
 * Declares the list screen for one hot stock's first-version judgment, on top of BaseListScreen's
 * table data-source and delegate overrides. It keeps the hot stock given by setHotModel, the
 * report records, a weak pointer to its header view and a header height, and exposes them
 * read-only. Requests are held in one serial disposable. The two openReport overloads take either
 * a section number or a record.
 */
#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Research/HotStockRecord.h"
#include "Classes/Research/LegacyReportRecord.h"

#include <QList>
#include "Classes/Research/LegacyJudgmentHeaderView.h"

#include <QPointer>

namespace research {

class LegacyJudgmentHeaderView;

// The first-version "个股研判" of one hot stock: its header, then one card per report of
// five years, each opening the report.
class LegacyJudgmentScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    explicit LegacyJudgmentScreen(QObject *parent = nullptr);
    ~LegacyJudgmentScreen() override;

    [[nodiscard]] const HotStockRecord &hotModel() const { return _hotModel; }
    void setHotModel(const HotStockRecord &hotModel) { _hotModel = hotModel; }
    [[nodiscard]] LegacyJudgmentHeaderView *readView() const { return _readView; }
    [[nodiscard]] const QList<LegacyReportRecord> &records() const { return _records; }

    void loadDataSource() override;
    // Public entry that takes a table section; the private overload below takes the record itself.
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
    void openReport(const LegacyReportRecord &record);

    HotStockRecord _hotModel;
    QList<LegacyReportRecord> _records;
    // QPointer turns null if the header view is destroyed elsewhere, so readView() can return
    // null.
    QPointer<LegacyJudgmentHeaderView> _readView;
    qreal _headerBlockHeight = 0;
    // Declared last, it is destroyed first of all the members.
    reactive::SerialDisposable _request; // keep last
};

} // namespace research

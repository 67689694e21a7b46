#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Research/AnalystRecord.h"
#include "Classes/Research/RecommendedStockRecord.h"
#include "Classes/Research/ResearchRequests.h"

#include <QList>
#include "Platform/UI/Label.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace ui {
class Label;
}

namespace research {

// One analyst's record: accuracy and rank, the stocks recommended in five years with how
// many rose and fell, and the list of recommended stocks, each opening its stock screen
// or the report behind it. The summary reply is written into the analyst object the
// opener handed over, so the opener sees the new figures.
class AnalystScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kSummaryRowHeight = 53;
    static constexpr qreal kSpacerHeight = 10;
    static constexpr qreal kListHeaderHeight = 76;
    static constexpr qreal kNoHeight = 0.01;

    explicit AnalystScreen(QObject *parent = nullptr);
    ~AnalystScreen() override;

    [[nodiscard]] const AnalystRecord &analystModel() const { return *_analystModel; }
    [[nodiscard]] std::shared_ptr<AnalystRecord> sharedAnalystModel() const { return _analystModel; }
    // The page shows and updates this very object.
    void setAnalystModel(std::shared_ptr<AnalystRecord> model);
    // A copy of `model` becomes the page's analyst.
    void setAnalystModel(const AnalystRecord &model);

    [[nodiscard]] const QList<RecommendedStockRecord> &stocks() const { return _stocks; }
    [[nodiscard]] ui::Label *footerLabel() const { return _footerLabel; }
    [[nodiscard]] QStringList rowTitles() const { return _rowTitles; }

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    qreal heightForFooterInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    // The report behind a recommended stock's row.
    void openReport(int row);

signals:
    // The summary reply (or its failure) has been written into the analyst object.
    void analystModelWritten();

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void summaryArrived(const QJsonObject &payload);
    void summaryFailed();
    void stocksArrived(const QJsonValue &payload);
    void openReport(const RecommendedStockRecord &stock);
    [[nodiscard]] ui::View *makeListHeader() const;

    std::shared_ptr<AnalystRecord> _analystModel = std::make_shared<AnalystRecord>();
    QList<RecommendedStockRecord> _stocks;
    QStringList _rowTitles;
    QPointer<ui::Label> _footerLabel;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace research

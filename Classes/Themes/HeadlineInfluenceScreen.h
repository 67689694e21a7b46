#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/BaseUI/HeadlinePowerType.h"
#include "Classes/Core/Models/InfluenceSourceCountRecord.h"
#include "Classes/Core/Models/ThemeRecord.h"
#include "Classes/Headlines/RelatedStockRecord.h"
#include "Classes/Themes/HeadlineInfluenceViewModel.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/PieChartView.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace component { class SegmentedBarView; }
namespace ui {
class Label;
class View;
}

namespace themes {

class PieLegendRowView;
class InfluenceColumnsView; // namespace ui

// A headline's influence screen, pushed from a headline card. Mode 0: the headline's
// title, its 30-day influence columns with today's value, and on a second page a pie of
// its influence items by source type with a legend. Mode 1: the related themes with live
// change, influence and a follow button. Mode 2: the related stocks as watch-list rows.
// The opener sets the inputs below before the push.
class HeadlineInfluenceScreen : public core::baseui::BaseListScreen, public ui::PieChartDataSource {
    Q_OBJECT
public:
    static const QList<QColor> &palette();

    explicit HeadlineInfluenceScreen(QObject *parent = nullptr);
    ~HeadlineInfluenceScreen() override;

    QString newsId;
    QString headlineTitle;
    QString time;                     // the headline's "publishedAt"; kept, not shown
    std::optional<double> effectSum;  // web-wide influence, mode 0
    core::baseui::HeadlinePowerType powerType = core::baseui::HeadlinePowerType::WebWideInfluence;
    QJsonArray dataSource;            // the related themes or stocks, by powerType, as records

    void loadDataSource() override;
    // Subscribes to both quote signals (each value reloads the table) and keeps them.
    void bindSubscribers();
    void dispose();

    [[nodiscard]] HeadlineInfluenceViewModel *viewModel() const { return _viewModel.get(); }
    [[nodiscard]] component::SegmentedBarView *segmentView() const;
    [[nodiscard]] ui::View *headView() const { return _headView; }
    [[nodiscard]] InfluenceColumnsView *powerColumnarView() const;
    [[nodiscard]] ui::View *pieChartBackView() const { return _pieChartBackView; }
    [[nodiscard]] ui::PieChartView *pieChartView() const { return _pieChartView; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *influenceLabel() const { return _influenceLabel; }
    [[nodiscard]] const QList<core::models::InfluenceSourceCountRecord> &sliceDataSource() const { return _sliceDataSource; }
    [[nodiscard]] QList<PieLegendRowView *> legendRows() const;
    [[nodiscard]] const QList<core::models::ThemeRecord> &themes() const { return _themes; }
    [[nodiscard]] const QList<headlines::RelatedStockRecord> &stocks() const { return _stocks; }
    [[nodiscard]] const QString &quoteCodes() const { return _quoteCodes; }
    [[nodiscard]] const QString &powerCodes() const { return _powerCodes; }
    [[nodiscard]] bool holdsSubscriptions() const { return _stockSubscription.has_value(); }

    // Table.
    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    // Pie.
    int numberOfSlicesInPieChart() override;
    double valueForSliceAtIndex(int index) override;
    QColor colorForSliceAtIndex(int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void buildHead();
    void selectPage(int index);
    void takeCounts(const QList<core::models::InfluenceSourceCountRecord> &counts);
    void follow(int row);
    void setFollowed(int row, bool followed);

    std::unique_ptr<HeadlineInfluenceViewModel> _viewModel;
    QList<core::models::ThemeRecord> _themes;
    QList<headlines::RelatedStockRecord> _stocks;
    QString _quoteCodes;
    QString _powerCodes;
    QList<core::models::InfluenceSourceCountRecord> _sliceDataSource;
    QPointer<component::SegmentedBarView> _segmentView;
    QPointer<ui::View> _headView;
    QPointer<InfluenceColumnsView> _powerColumnarView;
    QPointer<ui::View> _pieChartBackView;
    QPointer<ui::PieChartView> _pieChartView;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Label> _influenceLabel;
    QList<QPointer<PieLegendRowView>> _legendRows;
    std::optional<reactive::Disposable> _stockSubscription;
    std::optional<reactive::Disposable> _themeSubscription;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace themes

#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Research/AnalystJudgmentRecord.h"
#include "Classes/Research/ResearchRequests.h"

#include <QList>
#include "Classes/Research/JudgmentCell.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "Platform/UI/SegmentedControl.h"

#include <QPointer>
#include <QString>

namespace ui {
class Label;
class SegmentedControl;
}

namespace research {

class JudgmentCell; // namespace ui

// "个股研判": what the analysts say about one stock. A header with the consensus target
// range and the probability of reaching it, a switch between the analysts of six months
// and of five years, one section per analyst whose further reports expand under it.
class StockJudgmentScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr qreal kHeaderBlockHeight = 113;
    static constexpr qreal kSegmentHeight = 25;
    static constexpr qreal kMargin = 10;

    explicit StockJudgmentScreen(QObject *parent = nullptr);
    ~StockJudgmentScreen() override;

    // Six digits, or a market-prefixed code of which the last six characters are kept.
    [[nodiscard]] QString code() const { return _code; }
    void setCode(const QString &code);

    [[nodiscard]] const QList<AnalystJudgmentRecord> &sexMonthDataArray() const { return _sixMonths; }
    [[nodiscard]] const QList<AnalystJudgmentRecord> &fiveYearDataArray() const { return _fiveYears; }
    // The list on screen.
    [[nodiscard]] const QList<AnalystJudgmentRecord> &shownList() const;
    [[nodiscard]] ui::SegmentedControl *segmentView() const { return _segmentView; }
    [[nodiscard]] ui::View *topView() const { return _topView; }
    [[nodiscard]] JudgmentCell *headerCell() const { return _headerCell; }
    [[nodiscard]] ui::Label *codeLine() const { return _codeLine; }

    void rightButtonClick(ui::View *sender) override;
    // A row's report button and an analyst's name button, by position in the shown list.
    void openReport(int section, int row);
    void openAnalyst(int section);

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void requestSegment(int segment);
    void segmentArrived(int segment, const QJsonValue &payload);
    void hotStockArrived(const QJsonValue &payload);
    void segmentChanged(int segment);
    void buildTitleView();
    void openReport(const JudgmentReportRecord &report);
    void openAnalyst(const AnalystJudgmentRecord &analyst);
    QList<AnalystJudgmentRecord> &listOf(int segment) { return segment == 0 ? _sixMonths : _fiveYears; }

    QString _code;
    ResearchRequests _viewModel;
    QList<AnalystJudgmentRecord> _sixMonths;
    QList<AnalystJudgmentRecord> _fiveYears;
    int _shown = 0;
    QPointer<ui::SegmentedControl> _segmentView;
    QPointer<ui::View> _topView;
    QPointer<JudgmentCell> _headerCell;
    QPointer<ui::Label> _codeLine;
    reactive::SerialDisposable _requests[2];
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace research

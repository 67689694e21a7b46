#pragma once

#include "Classes/QuoteCharts/BaseChartView.h"
#include "Classes/QuoteCharts/ChartFeedRequests.h"
#include "Classes/QuoteCharts/MarginDayRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/TextRange.h"

#include <QPointer>

#include "Platform/UI/Label.h"

namespace quotecharts {

// What one drawing pass of a margin page draws, and its label texts.
struct MarginDrawing {
    ChartAxis axis;
    ChartFrame border;
    ChartPolyline line;            // empty without plotted rows
    QPolygonF fill;                // the area under the line, down to the bottom edge
    float maxValue = 0;
    float minValue = 0;
    QStringList scaleTexts;        // top, middle, bottom
    QStringList dateTexts;         // five
    QString headline;              // "%@ %@余额 %@ 增长：%@"
    QList<ui::TextRange> headlineRanges;
};

// One page of the margin-trading popup: 50 days of the financing balance (type 0,
// "融资") or of the securities-lending balance (type 1, "融券"), with a headline
// of the newest balance and its change.
class MarginChartView : public BaseChartView {
    Q_OBJECT
public:
    static constexpr int kScaleLabelTag = 212121;
    static constexpr int kDateLabelTag = 313131;
    static constexpr int kPlottedRows = 50;

    MarginChartView(const QRectF &frame, QWidget *parent);

    // 0 financing, 1 securities lending.
    int type = 0;

    // Asks for the code's margin days; their arrival redraws the page. A page asked
    // for another code than it shows is emptied first.
    void refreshDataWithCode(const QString &code);
    // The rows as they arrived (nullopt empties the page).
    void setRows(const std::optional<QList<MarginDayRecord>> &rows);
    [[nodiscard]] const QList<MarginDayRecord> &rows() const { return _rows; }

    [[nodiscard]] MarginDrawing computeDrawing() const;
    [[nodiscard]] const MarginDrawing &drawing() const { return _drawing; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *labelWithTag(int tag) const;
    [[nodiscard]] QString sCode() const { return _sCode; }

protected:
    void paint(QPainter &painter) override;

private:
    [[nodiscard]] double value(const MarginDayRecord &row) const;
    void recompute();
    void resetTexts();

    ChartFeedRequests _viewModel;
    QString _sCode;
    QList<MarginDayRecord> _rows;
    MarginDrawing _drawing;
    QPointer<ui::Label> _titleLabel;
    reactive::SerialDisposable _request;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace quotecharts

#pragma once

#include "Classes/Component/DropDownMenu.h"
#include "Classes/QuoteCharts/BaseChartView.h"
#include "Classes/QuoteCharts/AbstractChart.h"
#include "Classes/QuoteCharts/CandlestickSeries.h"
#include "Classes/QuoteCharts/QuoteChart.h"
#include "Classes/QuoteCharts/MovingAverageBarView.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PinchGesture.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/Reactive/Variable.h"

#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace quotecharts {

// Everything one drawing of the price area shows, as numbers.
struct CandlestickDrawing {
    ChartFrame border;
    ChartAxis grid;
    QList<ChartCandle> candles;
    QList<ChartPolyline> averages;  // MA5, MA10, MA20, MA30; empty unless the rows match the bars
    QStringList priceTexts;         // top to bottom; empty when there are no bars
    QString startTime;
    QString endTime;
};

// Where the crosshair stands, as numbers.
struct CandlestickCursor {
    int index = -1;
    qreal verticalX = 0;
    qreal horizontalY = 0;
    QJsonArray row;  // the bar with its reference price appended
};

// The candlestick chart: up to 160 bars of a period with MA5 to MA30, a dashed price
// grid and labels, the indicator pane under it, the moving-average strip over it, the
// indicator button and read-out line between them; a crosshair, pinch zoom of the bar
// pitch and the indicator and price-adjustment menus.
//
// Its rows are a CandlestickSeries it owns. The class is spread over three files by
// part: CandlestickChartView.cpp builds it and takes the feed's replies into the rows,
// CandlestickChartViewDrawing.cpp computes, paints and labels, and
// CandlestickChartViewInteraction.cpp answers touches, pinches and the menus.
class CandlestickChartView : public BaseChartView, public QuoteChart<AbstractCandlestickChart> {
    Q_OBJECT
public:
    enum TechType : int { Volume = 0, Capital = 1, MACD = 2, KDJ = 3, RSI = 4, BOLL = 5 };

    CandlestickChartView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent);
    ~CandlestickChartView() override;

    // The chart protocol.
    void refreshDataWithCode(const QString &code, int klineType) override;
    void refreshDataWithCode(const QString &code, int klineType, const QString &name) override;
    void refreshDataWithCode(const QString &code, int klineType, int drKlineType);
    void setIsIndex(bool isIndex) override;
    void endRefreshData() override;
    void bindSubscribers() override;
    void dispose() override;
    void resetLabels() override;
    // The lines, and the time of the bar under them in place of the window's first and last.
    void showCursor(bool show) override;
    void setCursorPosition(const QPointF &point) override;

    // Data: the replies merged into the rows, and the requests they answer.
    void refreshView(const QJsonArray &part);
    void mergeMaValue(const QJsonValue &repDataZhiBiaoShuChu);
    void mergeCapital(const QJsonObject &data);
    void takeTechIndicator(const QJsonObject &reply);
    void getTechValue();
    [[nodiscard]] const CandlestickSeries &series() const { return _series; }
    [[nodiscard]] const QList<QJsonObject> &maDataSource() const { return _series.averageRows(); }
    [[nodiscard]] const QList<Row> &capitalDataSource() const { return _series.capitalRows(); }
    [[nodiscard]] QJsonArray getTechValueAtIndex(int index) const;
    [[nodiscard]] QString getTimeAtIndex(int index) const { return _series.timeAt(index); }

    // Drawing: computes the drawing, writes the labels and repaints.
    void redraw();
    [[nodiscard]] CandlestickDrawing computeDrawing();
    [[nodiscard]] const CandlestickDrawing &drawing() const { return _drawing; }
    void updateTechLabel(const IndicatorScale &scale);
    void updateTechButtonText();
    void updateTechButtonTextAtIndex(int index);

    // Interaction.
    void handleTouch(const ui::Touch &touch);
    void pinchGesture(qreal scale);
    void zoomTimer();
    void changeTechIndicator();
    void updateTechIndicatorWithIndex(int index);
    void setTechButtonTitle(const QString &title);
    void showTechButton();
    void showDrButtons();
    [[nodiscard]] component::DropDownMenu *techDropMenu();
    [[nodiscard]] component::DropDownMenu *dropMenu();
    [[nodiscard]] component::DropDownMenu *existingTechDropMenu() const { return _techDropMenu; }
    [[nodiscard]] component::DropDownMenu *existingDropMenu() const { return _dropMenu; }
    [[nodiscard]] const CandlestickCursor &cursor() const { return _cursor; }

    [[nodiscard]] QString sCode() const { return _sCode; }
    [[nodiscard]] QString sName() const { return _sName; }
    [[nodiscard]] int currentKLineType() const { return _currentKLineType; }
    [[nodiscard]] int currentDRKlineType() const { return _currentDRKlineType; }
    [[nodiscard]] int currentTechType() const { return _currentTechType; }
    [[nodiscard]] bool isIndex() const { return _isIndex; }
    [[nodiscard]] bool bShouldZoom() const { return _bShouldZoom; }
    // How many refreshes and ends the chart has had.
    [[nodiscard]] int refreshCount() const { return _refreshCount; }
    [[nodiscard]] int endCount() const { return _endCount; }
    [[nodiscard]] int iKLineCanShowCount() const { return _iKLineCanShowCount; }
    [[nodiscard]] float maxPrice() const { return _maxPrice; }
    [[nodiscard]] float minPrice() const { return _minPrice; }
    [[nodiscard]] QRectF maLabelRect() const { return _maLabelRect; }
    [[nodiscard]] QRectF volumeRect() const { return _volumeRect; }

    [[nodiscard]] MovingAverageBarView *maLabelView() const { return _maLabelView; }
    [[nodiscard]] IndicatorPaneView *techLineView() const { return _techLineView; }
    [[nodiscard]] ui::Button *techButton() const { return _techButton; }
    [[nodiscard]] ui::Label *turnoverLabel() const { return _turnoverLabel; }
    [[nodiscard]] ui::Label *priceLabel(int i) const;
    [[nodiscard]] ui::Label *techScaleLabel(int i) const;
    [[nodiscard]] ui::Label *startTimeLabel() const { return _startTimeLabel; }
    [[nodiscard]] ui::Label *endTimeLabel() const { return _endTimeLabel; }
    [[nodiscard]] ui::Label *currentTimeLabel() const { return _currentTimeLabel; }
    [[nodiscard]] ui::PinchGesture *pinch() const { return _pinch; }
    [[nodiscard]] QTimer *zoomThrottle() const { return _zoomTimer; }

protected:
    void paint(QPainter &painter) override;

private:
    void buildSubviews(qreal w, qreal h);
    // The rows handed to the drawing arithmetic and to the indicator pane.
    void showSeries();
    // The strip of the price area to paint again going from one drawing to the next:
    // none for all of it, an empty rectangle when nothing changed.
    [[nodiscard]] std::optional<QRectF> changedStrip(const CandlestickDrawing &before, const CandlestickDrawing &after) const;
    [[nodiscard]] bool drawsCapitalFor(const QString &code, int kLineType) const;
    // The indicator menu's titles, in TechType order.
    [[nodiscard]] static const QStringList &techTitles();
    [[nodiscard]] static QString volumeText(const Row &bar);
    [[nodiscard]] static QString capitalText(const Row &row);
    [[nodiscard]] bool isAShare() const { return marketType() == core::baseui::MarketType::AShare; }
    // The price at the price area's top edge and the points per price unit, for the candles,
    // the averages and the crosshair alike. Flat prices give no scale: every price then sits
    // on the area's middle line.
    struct PriceScale {
        float top = 0;
        float perPrice = 0;
    };
    [[nodiscard]] PriceScale priceScale() const;

    QRectF _maLabelRect;
    QRectF _volumeRect;
    float _maxPrice = 0;
    float _minPrice = 0;
    qint64 _lMaxVolume = 0;
    int _iKLineCanShowCount = 0;
    bool _bShouldZoom = true;
    int _refreshCount = 0;
    int _endCount = 0;
    bool _isIndex = false;
    int _currentKLineType = 0;
    int _currentDRKlineType = 0;
    int _currentTechType = Volume;
    QString _sCode;
    QString _sName;
    CandlestickSeries _series;
    CandlestickDrawing _drawing;
    CandlestickCursor _cursor;

    QPointer<MovingAverageBarView> _maLabelView;
    QPointer<IndicatorPaneView> _techLineView;
    QPointer<ui::Button> _techButton;
    QPointer<ui::Label> _turnoverLabel;
    QList<QPointer<ui::Label>> _priceLabels;
    QList<QPointer<ui::Label>> _techScaleLabels;
    QPointer<ui::Label> _startTimeLabel;
    QPointer<ui::Label> _endTimeLabel;
    QPointer<ui::Label> _currentTimeLabel;
    QPointer<ui::PinchGesture> _pinch;
    QPointer<QTimer> _zoomTimer;
    QPointer<component::DropDownMenu> _techDropMenu;
    QPointer<component::DropDownMenu> _dropMenu;

    reactive::SerialDisposable _kLineDataDispose;
    reactive::SerialDisposable _maValueDispose;
    reactive::SerialDisposable _capitalDataDispose;
    reactive::SerialDisposable _techDataDispose;
    reactive::CompositeDisposable _disposables;  // keep last: stops callbacks first
};

} // namespace quotecharts

/*
 * Answers the container's candlestick protocol with a view that keeps its inputs and draws
 * nothing. The refresh calls and setIsIndex store the code, period, name and index flag, and the
 * getters read them back. The subscription, dispose, reset and cursor calls do nothing.
 * showCursorValue and isShowCursor both read _showCursor, which starts false and is not changed
 * here. touchMoveSignal gives the signal of a subject that nothing here sends to.
 */
#pragma once

#include "Classes/QuoteCharts/QVNBaseLineView.h"
#include "Classes/QuoteCharts/QVNChartProtocol.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/Reactive/Variable.h"

// The candlestick chart's place in the chart container. For now it only keeps what
// the container hands it (code, period, name, index flag) and draws nothing.
class QVNKLineView : public QVNBaseLineView, public QVNKLineChart {
    Q_OBJECT
public:
    QVNKLineView(const QRectF &frame, ui::ViewController *parentVC, QWidget *parent);

    [[nodiscard]] ui::View *chartView() override { return this; }
    void refreshDataWithCode(const QString &code, int klineType) override;
    void refreshDataWithCode(const QString &code, int klineType, const QString &name) override;
    void setIsIndex(bool isIndex) override { _isIndex = isIndex; }
    void endRefreshData() override;
    void bindSubscribers() override {}
    void dispose() override {}
    void resetLabels() override {}
    [[nodiscard]] rx::Signal<bool> showCursorValue() const override { return _showCursor.value(); }
    [[nodiscard]] bool isShowCursor() const override { return _showCursor.current(); }
    void showCursor(bool) override {}
    void setCursorPosition(const QPointF &) override {}
    [[nodiscard]] rx::Signal<QJsonArray> touchMoveSignal() const override { return _touchMoveSignal.signal(); }

    [[nodiscard]] QString sCode() const { return _sCode; }
    [[nodiscard]] QString sName() const { return _sName; }
    [[nodiscard]] int currentKLineType() const { return _currentKLineType; }
    [[nodiscard]] bool isIndex() const { return _isIndex; }
    // How many refreshes and ends the chart has had.
    [[nodiscard]] int refreshCount() const { return _refreshCount; }
    [[nodiscard]] int endCount() const { return _endCount; }

private:
    QString _sCode;
    QString _sName;
    // Stays 0 until the first refresh.
    int _currentKLineType = 0;
    bool _isIndex = false;
    // Both counters start at zero. Each refresh overload adds exactly one, because the named
    // overload forwards to the other.
    int _refreshCount = 0;
    int _endCount = 0;
    rx::Variable<bool> _showCursor{false};
    rx::Subject<QJsonArray> _touchMoveSignal;
};

#pragma once

#include "Classes/QuoteCharts/BaseChartView.h"
#include "Platform/Reactive/Error.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QPointer>

namespace ui {
class Button;
class Label;
}

namespace quotecharts { // namespace ui

// The strip over the candlestick chart: MA5, MA10, MA20 and MA30 of the newest bar
// (or of the crosshair bar) and, for an A-share stock, the price-adjustment button.
class MovingAverageBarView : public BaseChartView {
    Q_OBJECT
public:
    MovingAverageBarView(const QRectF &frame, QWidget *parent);

    void createSubviews() override;

    // A moving-average row: "JieGuo" values 0 to 3; a missing value reads 0.00.
    void setupViewWithDatas(const QJsonObject &row);
    void resetLabels();
    void setDRButtonTitle(const QString &title);

    [[nodiscard]] bool shouldShowDrButton() const { return _shouldShowDrButton; }
    void setShouldShowDrButton(bool show);
    // Each tap on the adjustment button.
    [[nodiscard]] reactive::Signal<reactive::Unit> drButtonSignal() const;

    [[nodiscard]] ui::Label *ma5Label() const { return _ma5Label; }
    [[nodiscard]] ui::Label *ma10Label() const { return _ma10Label; }
    [[nodiscard]] ui::Label *ma20Label() const { return _ma20Label; }
    [[nodiscard]] ui::Label *ma30Label() const { return _ma30Label; }
    [[nodiscard]] ui::Button *drButton() const { return _drButton; }

protected:
    void layoutSubviews() override;

private:
    bool _shouldShowDrButton = false;
    QPointer<ui::Label> _ma5Label;
    QPointer<ui::Label> _ma10Label;
    QPointer<ui::Label> _ma20Label;
    QPointer<ui::Label> _ma30Label;
    QPointer<ui::Button> _drButton;
};

} // namespace quotecharts

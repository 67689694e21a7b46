#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/QuoteCharts/CrosshairView.h"
#include "Classes/Themes/ThemeChartLayout.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Variable.h"

#include <QJsonArray>
#include <QList>

#include <array>
#include <memory>

class QTimer;
namespace quotecharts { class IndicatorPaneView; }

namespace quotecharts { struct IndicatorScale; }
namespace ui {
class Label;
class TouchTracker;
}

namespace themes {
class ThemeDetailViewModel;

// The theme detail's chart: over the 50 calendar days ending today, the theme's
// web-wide influence (orange) and its index (blue) as filled lines and its net
// capital flow as bars (the quote charts' indicator pane in theme mode, handed the
// holder's capital map). A touch inside a pane shows a vertical cursor with the
// day's four read-outs; it hides 5 s after the finger lifts, or at the next touch.
// Everything drawn comes from layout(); paint() only draws it.
class ThemeChartView : public core::baseui::BaseView {
    Q_OBJECT
public:
    static constexpr int kHideDelayMs = 5000;

    // `viewModel` (never null) is the holder of the screen's theme, read for the index
    // and capital days; the chart keeps it while it lives.
    ThemeChartView(const QRectF &frame, std::shared_ptr<ThemeDetailViewModel> viewModel,
                          QWidget *parent = nullptr);
    ~ThemeChartView() override;

    // A new influence series (ignored below 2 points).
    void refreshViewWithDatas(const QList<core::models::InfluenceRecord> &series);
    // The "data"[0] element of a K-line reply's JsonTbl.
    void refreshIndexViewWithDatas(const QJsonArray &element0);
    // The capital rows of the screen ([seconds, yuan] each); the pane is handed the
    // holder's capital map for its days.
    void refreshCapitalViewWithDatas(const QList<QJsonArray> &rows);
    void updateTechLabel(const quotecharts::IndicatorScale &scale);

    void setCursorPosition(const QPointF &point);
    void showCursor(bool show);
    [[nodiscard]] bool cursorIsShow() const;
    void hideCursor();
    [[nodiscard]] QRectF getPowerLineRect() const { return _layout.rClientRect(); }

    // Whether a touch that began inside a pane is down (the screen stops its table then).
    [[nodiscard]] const reactive::Variable<bool> &showCursorValue() const { return _showCursor; }

    [[nodiscard]] const ThemeChartLayout &layout() const { return _layout; }
    [[nodiscard]] ui::TouchTracker *touchTracker() const { return _tracker; }
    [[nodiscard]] QTimer *crossHiddenTimer() const { return _crossHiddenTimer; }
    [[nodiscard]] quotecharts::IndicatorPaneView *techLineView() const { return _techLineView; }
    [[nodiscard]] const quotecharts::CrosshairLine *cursorVerLine() const { return _crosshairView->line(quotecharts::CrosshairView::Vertical); }
    [[nodiscard]] quotecharts::CrosshairView *crosshairView() const { return _crosshairView; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *powerLabel() const { return _powerLabel; }
    [[nodiscard]] ui::Label *indexLabel() const { return _indexLabel; }
    [[nodiscard]] ui::Label *capitalLabel() const { return _capitalLabel; }
    [[nodiscard]] ui::Label *currentTimeLabel() const { return _currentTimeLabel; }
    [[nodiscard]] QStringList powerScaleTexts() const;
    [[nodiscard]] QStringList indexScaleTexts() const;
    [[nodiscard]] QStringList capitalScaleTexts() const;
    [[nodiscard]] QStringList timeAxisTexts() const;

protected:
    void paint(QPainter &painter) override;

private:
    void touched(int phase, const QPointF &point);
    void recomputeIndex();
    void drawPaneFrame(QPainter &painter, const QRectF &pane, const QColor &color) const;

    std::shared_ptr<ThemeDetailViewModel> _viewModel;
    ThemeChartLayout _layout;
    ui::Label *_titleLabel = nullptr;
    ui::Label *_powerLabel = nullptr;
    ui::Label *_indexLabel = nullptr;
    ui::Label *_capitalLabel = nullptr;
    ui::Label *_currentTimeLabel = nullptr;
    quotecharts::IndicatorPaneView *_techLineView = nullptr;
    quotecharts::CrosshairView *_crosshairView = nullptr;
    std::array<ui::Label *, 4> _powerScale{};
    std::array<ui::Label *, 4> _indexScale{};
    std::array<ui::Label *, 3> _capitalScale{};
    std::array<ui::Label *, 3> _timeAxis{};
    ui::TouchTracker *_tracker = nullptr;
    QTimer *_crossHiddenTimer = nullptr;
    reactive::Variable<bool> _showCursor{false};
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace themes

#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"

#include <QColor>

namespace core::realtime { class StockNewsRecord; }

namespace ui {
class Label;
class View;
}

namespace stockdetail {

// A news row of the stock screen (also the abnormal-move tab's row): the headline
// on at most two lines, the time ("yyyy-MM-dd HH:mm") bottom left and the source
// bottom right, a thin line along the top edge. The owner sets the row height.
class StockNewsCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "newsCell";
    // The height the stock screen gives news rows: 85/667 of the screen height (the
    // ratio in single precision, as every such size).
    [[nodiscard]] static qreal rowHeight(qreal screenHeight) { return qreal(85.0f / 667.0f) * screenHeight; }

    explicit StockNewsCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                                    QWidget *parent = nullptr);

    void createSubviews() override;
    // Takes a StockNewsRecord; anything else leaves the row as it was.
    void configureCell(const QVariant &model) override;
    void configureCell(const core::realtime::StockNewsRecord &model);

    // Colours both the time and the source line (white by default).
    void setTimeColor(const QColor &color);
    void setTitleColor(const QColor &color);
    void setUnderLineViewHidden(bool hidden);

    // "yyyyMMddHHmmss" -> "yyyy-MM-dd HH:mm"; empty for any other text.
    [[nodiscard]] static QString timeText(const QString &date);

    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::Label *sourceLabel() const { return _sourceLabel; }
    [[nodiscard]] ui::View *underLineView() const { return _underLineView; }

protected:
    void layoutSubviews() override;

private:
    ui::Label *_titleLabel = nullptr;
    ui::Label *_timeLabel = nullptr;
    ui::Label *_sourceLabel = nullptr;
    ui::View *_underLineView = nullptr;
};

} // namespace stockdetail

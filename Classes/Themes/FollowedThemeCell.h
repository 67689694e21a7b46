#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/Core/Models/InfluenceRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QPointer>

namespace ui {
class Label;
class View;
}

namespace themes { // namespace ui

// One row of the followed-theme list: name and shown code, web-wide influence, live
// change and live leading stock. A row drawn again for another theme shows only that
// theme's values: configureCell() resets the change and the leading stock until
// setRealTimeChange() brings the theme's own quote.
class FollowedThemeCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 55;

    explicit FollowedThemeCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    // The entry's name and code, "0.00%" in grey, "--" as leading stock, and its
    // influence from `power` (under its eCode + ".index"; "--" without a record).
    void configureCell(const core::models::FollowedThemeRecord &entry, const core::models::InfluenceMap &power);
    // A bare theme: its name and code, "0.00%" in grey, "--" as influence and as leading stock.
    void configureCellWithTopicModel(const core::models::ThemeRecord &theme);
    // The theme's quote: its change, red from 0 up, green below, and its leading stock
    // ("--" when the quote names none).
    void setRealTimeChange(const core::realtime::StockQuoteRecord &record);

    // The code shown for an eCode: what follows the first "B$", else the eCode whole.
    [[nodiscard]] static QString displayCode(const QString &eCode);

    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] ui::Label *influenceLabel() const { return _influenceLabel; }
    [[nodiscard]] ui::Label *priceRateLabel() const { return _priceRateLabel; }
    [[nodiscard]] ui::Label *leadStockLabel() const { return _leadStockLabel; }
    [[nodiscard]] ui::View *underLineView() const { return _underLineView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels(qreal width, qreal height);

    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _codeLabel;
    QPointer<ui::Label> _influenceLabel;
    QPointer<ui::Label> _priceRateLabel;
    QPointer<ui::Label> _leadStockLabel;
    QPointer<ui::View> _underLineView;
};

} // namespace themes

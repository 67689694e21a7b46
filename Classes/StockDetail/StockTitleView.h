#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"

#include <QColor>
#include <QPointer>
#include <QString>

namespace stockdetail {

// The two-line title of the stock screen and of the stock pager, a control that
// reacts to touch-up-inside: the name on top; below it a scroll view two rows tall
// that shows either the code (with the margin-trading icon left of it) or the live
// price line, chosen by its vertical offset (0 or kRowHeight).
class StockTitleView : public ui::Button {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 44;
    static constexpr qreal kRowHeight = 22;
    static constexpr qreal kSideInset = 80;
    static constexpr qreal kIconGap = 5;
    static constexpr qreal kOffsetDuration = 0.6; // seconds
    static constexpr int kNameFontSize = 22;
    static constexpr int kLineFontSize = 12; // the code and the price line
    static inline const QColor kNameColor{255, 255, 255};
    static inline const QColor kCodeColor{128, 128, 128}; // the system grey, 50 % white
    // The price line before the first quote and after a page is cleared.
    static inline const QString kNoPriceLine = QStringLiteral("-- -- --");

    // A title for a screen `screenWidth` points wide: frame (80, 0, W - 160, 44).
    explicit StockTitleView(qreal screenWidth, QWidget *parent = nullptr);

    // The code as shown: the text after the first "SH"; if there is none, after the
    // first "SZ"; else the whole code (Hong Kong, US and sector codes).
    [[nodiscard]] static QString codeWithoutMarket(const QString &code);

    void setName(const QString &name);
    void setCode(const QString &code);
    void setPriceLine(const QString &text, const QColor &color);
    // The icon is hidden exactly when `show` is false.
    void setShouldShowMarginButton(bool show);
    [[nodiscard]] bool showsMarginButton() const { return !_marginIconIV->isHidden(); }

    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *codeLabel() const { return _codeLabel; }
    [[nodiscard]] ui::Label *latestLabel() const { return _latestLabel; }
    [[nodiscard]] ui::ImageView *marginIconIV() const { return _marginIconIV; }
    [[nodiscard]] ui::ScrollView *titleScrollView() const { return _titleScrollView; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::ScrollView> _titleScrollView;
    QPointer<ui::Label> _codeLabel;
    QPointer<ui::Label> _latestLabel;
    QPointer<ui::ImageView> _marginIconIV;
};

} // namespace stockdetail

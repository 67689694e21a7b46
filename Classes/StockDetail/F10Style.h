#pragma once

#include "Classes/Core/BaseUI/Palette.h"

#include <QColor>
#include <QString>

namespace ui {
class Label;
class View;
}

namespace stockdetail {

// Sizes and colours shared by the F10 page bar and cells.
namespace f10::style {

using core::baseui::palette::kBlack;
using core::baseui::palette::kGrey40;
inline constexpr const QColor &kGrey160 = core::baseui::palette::kGrey;
inline const QColor kAccent{73, 128, 255};

constexpr qreal kMargin = 10;
constexpr qreal kTitleHeight = 30;
constexpr qreal kHeaderTop = 30;
constexpr qreal kHeaderHeight = 20;
constexpr int kTitleFontSize = 16;
constexpr int kHeaderFontSize = 15;
constexpr int kRowFontSize = 14;
constexpr int kSmallFontSize = 13;
constexpr qreal kChoiceWidth = 64;
constexpr qreal kFinanceDateRow = 20;
constexpr qreal kFinanceRow = 18;

// A section title as the F10 cells draw it: `title` after five spaces, size 16,
// white on black, at (0, top, width, 30), with the blue mark at (10, top + 7, 4, 15).
// Returns the title label; the row below starts at top + 30.
ui::Label *addSectionTitle(ui::View *parent, qreal top, qreal width, const QString &title);

// A column header: size 15, grey 160, 20 high at y 30 of its section.
ui::Label *addColumnHeader(ui::View *parent, const QString &text, qreal x, qreal width, Qt::Alignment alignment);

} // namespace f10::style

} // namespace stockdetail

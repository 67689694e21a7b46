/*
 * Builds the judgment header once, in the constructor, from its own copy of the hot record. The
 * upper block holds three equal rows: name and code, the target range, and the probability. A gap
 * strip follows, then a black list head whose label the screen rewrites once reports arrive.
 * Nothing else updates later, and widths follow the screen width rather than the frame width.
 */
#include "Classes/Research/LegacyJudgmentHeaderView.h"

#include "Classes/Research/ResearchTexts.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace research {

namespace {
const QColor kCaptionGrey(134, 134, 134);
const QColor kRule(33, 33, 33);
constexpr qreal kSide = 10;

// Makes a label with the system font at the given size.
ui::Label *headerLabel(ui::View *parent, const QRectF &frame, const QString &text, qreal size, const QColor &color,
                       Qt::Alignment alignment)
{
    auto *l = new ui::Label(parent);
    l->setFrame(frame);
    l->setText(text);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    return l;
}

// A plain view filled with the rule colour, used for both hairlines and the gap strip.
ui::View *rule(ui::View *parent, const QRectF &frame)
{
    auto *view = new ui::View(parent);
    view->setFrame(frame);
    view->setBackgroundColor(kRule);
    return view;
}
} // namespace

LegacyJudgmentHeaderView::LegacyJudgmentHeaderView(const QRectF &frame, qreal intervalV, qreal tableHeaderHeightV, const HotStockRecord &hotModel,
                         QWidget *parent)
    : ui::View(parent)
    , _hotModel(hotModel)
{
    setFrame(frame);
    const qreal w = ui::Screen::width();
    // Height of the upper block alone; for a frame of 166.75 + 10 + 45, h is 166.75.
    const qreal h = frame.height() - tableHeaderHeightV - intervalV;
    // Each of the three rows takes a third, about 55.6 in that example.
    const qreal row = h / 3;
    _nameLabel = headerLabel(this, {kSide, 0, w / 2, row}, hotModel.sName, 17, Qt::white, Qt::AlignLeft);
    // Right-aligned to end kSide short of the screen's right edge.
    _bankNumberLabel =
        headerLabel(this, {w / 2, 0, w / 2 - kSide, row}, hotModel.sCode, 13, Qt::white, Qt::AlignRight);
    headerLabel(this, {kSide, row, w / 2, row}, QStringLiteral("六个月内预测股价"), 13, kCaptionGrey, Qt::AlignLeft);
    _sharePriceLabel = headerLabel(this, {w / 2, row, w / 2 - kSide, row}, research::hotTargetRange(hotModel), 17,
                                   research::kRed, Qt::AlignRight);
    headerLabel(this, {kSide, 2 * row, w / 2, row}, QStringLiteral("达到目标价可能性"), 13, kCaptionGrey, Qt::AlignLeft);
    // A missing forceIndex shows as "0.00%".
    _mayLabel = headerLabel(this, {w / 2, 2 * row, w / 2 - kSide, row},
                            QString::asprintf("%.2f%%", hotModel.forceIndex.value_or(0)), 17, research::kRed,
                            Qt::AlignRight);
    rule(this, {0, row, w, 1});
    rule(this, {0, 2 * row, w, 1});
    // The gap between the block and the list head is itself a rule, intervalV high.
    rule(this, {0, h, w, intervalV});
    auto *head = new ui::View(this);
    // The list head sits at the bottom of the frame, inset kSide on both sides.
    head->setFrame(kSide, frame.height() - tableHeaderHeightV, w - 2 * kSide, tableHeaderHeightV);
    head->setBackgroundColor(Qt::black);
    // Placeholder text that the judgment screen replaces with the real count.
    _selectLabel =
        headerLabel(head, head->bounds(), QStringLiteral("五年推荐数量 篇"), 16, research::kGrey, Qt::AlignLeft);
    // A half-point line along the head's bottom edge.
    rule(head, {0, tableHeaderHeightV - 0.5, w - 2 * kSide, 0.5});
}

} // namespace research

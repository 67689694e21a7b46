/*
 * Builds the two label kinds the F10 cells share, a section title with its accent mark and a grey
 * column header, as children of the given view. Each returns its text label. The title's mark is a
 * separate, unreturned child, so code that moves a title must move its mark too.
 */
#include "Classes/StockDetail/F10Style.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace stockdetail {

namespace f10::style {
namespace {

// With the 30-high title bar, the mark's 7 from the top and 15 height leave 8 below it.
constexpr qreal kMarkTop = 7;
constexpr qreal kMarkWidth = 4;
constexpr qreal kMarkHeight = 15;

} // namespace

ui::Label *addSectionTitle(ui::View *parent, qreal top, qreal width, const QString &title)
{
    auto *label = new ui::Label(parent);
    label->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    label->setTextColor(Qt::white);
    label->setBackgroundColor(kBlack);
    label->setText(QStringLiteral("     ") + title);
    label->setFrame(0, top, width, kTitleHeight);
    auto *mark = new ui::Label(parent);
    mark->setBackgroundColor(kAccent);
    mark->setFrame(kMargin, top + kMarkTop, kMarkWidth, kMarkHeight);
    return label;
}

ui::Label *addColumnHeader(ui::View *parent, const QString &text, qreal x, qreal width, Qt::Alignment alignment)
{
    auto *label = new ui::Label(parent);
    label->setFont(ui::Font::systemFontOfSize(kHeaderFontSize));
    label->setTextColor(kGrey160);
    label->setTextAlignment(alignment);
    label->setText(text);
    label->setFrame(x, kHeaderTop, width, kHeaderHeight);
    return label;
}

} // namespace f10::style

} // namespace stockdetail

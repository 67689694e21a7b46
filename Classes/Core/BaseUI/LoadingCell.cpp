/*
 * A list cell that shows one centred line of loading text and lays itself out again whenever that
 * text changes.
 */
#include "Classes/Core/BaseUI/LoadingCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Label.h"

namespace core::baseui {

namespace {
const QColor kCellColor{255, 255, 255};
const QColor kCellTextColor{255, 255, 255};
constexpr int kFontSize = 14;
constexpr qreal kTextTop = 30;
} // namespace

LoadingCell::LoadingCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseListCell(reuseIdentifier, parent)
{
    setBackgroundColor(kCellColor);
    createSubviews();
}

void LoadingCell::createSubviews()
{
    _loadingLabel = createLabelWithFont(adaptiveFont(kFontSize), kCellTextColor, Qt::AlignHCenter);
    _loadingLabel->setText(QString::fromUtf8(kDefaultText));
    setNeedsLayout();
}

void LoadingCell::setCellText(const QString &text)
{
    _loadingLabel->setText(text);
    // A new text can change the label's width, so layout is asked for again.
    setNeedsLayout();
}

void LoadingCell::layoutSubviews()
{
    BaseListCell::layoutSubviews();
    // A height of 0 lets the label work out its own height for the cell's width.
    const QSizeF size = _loadingLabel->sizeThatFits(QSizeF(bounds().width(), 0));
    // Centred across the cell: a 100-wide text in a 320-wide cell sits at x 110.
    _loadingLabel->setFrame((bounds().width() - size.width()) / 2, kTextTop, size.width(), size.height());
}

} // namespace core::baseui

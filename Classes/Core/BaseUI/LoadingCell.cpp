#include "Classes/Core/BaseUI/LoadingCell.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Label.h"

namespace {
const QColor kCellColor{255, 255, 255};
const QColor kTextColor{255, 255, 255};
constexpr int kFontSize = 14;
constexpr qreal kTextTop = 30;
} // namespace

QVNLoadingCell::QVNLoadingCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNBaseTableViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(kCellColor);
    createSubviews();
}

void QVNLoadingCell::createSubviews()
{
    _loadingLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kTextColor, Qt::AlignHCenter);
    _loadingLabel->setText(QString::fromUtf8(kDefaultText));
    setNeedsLayout();
}

void QVNLoadingCell::setCellText(const QString &text)
{
    _loadingLabel->setText(text);
    setNeedsLayout();
}

void QVNLoadingCell::layoutSubviews()
{
    QVNBaseTableViewCell::layoutSubviews();
    const QSizeF size = _loadingLabel->sizeThatFits(QSizeF(bounds().width(), 0));
    _loadingLabel->setFrame((bounds().width() - size.width()) / 2, kTextTop, size.width(), size.height());
}

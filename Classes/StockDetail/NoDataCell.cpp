#include "Classes/StockDetail/NoDataCell.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"

namespace {

constexpr qreal kImageTop = 60;
const QString kImageName = QStringLiteral("noData_sd.png");

} // namespace

QVNStockDetailNoDataCell::QVNStockDetailNoDataCell(const QString &reuseIdentifier, QWidget *parent)
    : QVNBaseTableViewCell(reuseIdentifier, parent)
{
    createSubviews();
}

void QVNStockDetailNoDataCell::createSubviews()
{
    _imageView = new ui::ImageView(this);
    _imageView->setImage(ui::Image::named(kImageName));
    layoutSubviews();
}

void QVNStockDetailNoDataCell::layoutSubviews()
{
    QVNBaseTableViewCell::layoutSubviews();
    const QSizeF size = _imageView->image().size();
    _imageView->setFrame((bounds().width() - size.width()) / 2, kImageTop, size.width(), size.height());
}

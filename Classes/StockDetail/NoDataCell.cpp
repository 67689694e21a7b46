#include "Classes/StockDetail/NoDataCell.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"

namespace stockdetail {

namespace {

constexpr qreal kImageTop = 60;
const QString kImageName = QStringLiteral("noData_sd.png");

} // namespace

NoDataCell::NoDataCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    createSubviews();
}

void NoDataCell::createSubviews()
{
    _imageView = new ui::ImageView(this);
    _imageView->setImage(ui::Image::named(kImageName));
    layoutSubviews();
}

void NoDataCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const QSizeF size = _imageView->image().size();
    _imageView->setFrame((bounds().width() - size.width()) / 2, kImageTop, size.width(), size.height());
}

} // namespace stockdetail

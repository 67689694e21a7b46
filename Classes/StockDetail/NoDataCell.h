#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"

namespace ui {
class ImageView;
}

namespace stockdetail {

// The only row of an empty news, announcement or report list: the "no data"
// picture, centred, 60 points from the top.
class NoDataCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "noDataCell";

    explicit NoDataCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                                      QWidget *parent = nullptr);

    void createSubviews() override;

    [[nodiscard]] ui::ImageView *noDataImageView() const { return _imageView; }

protected:
    void layoutSubviews() override;

private:
    ui::ImageView *_imageView = nullptr;
};

} // namespace stockdetail

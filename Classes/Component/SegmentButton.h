#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace component {

// One item of a segmented bar: a title and an optional image side by side, placed
// together at the left, the centre or the right of the item. Reports each tap that
// ends inside it.
class SegmentButton : public ui::View {
    Q_OBJECT
public:
    enum SegmentAlignment : int { AlignmentLeft = 0, AlignmentCenter = 1, AlignmentRight = 2 };

    // The label and the image view only (title and image empty, alignment left).
    explicit SegmentButton(QWidget *parent = nullptr);
    // Centred; the title in the adaptive font of size 15. An empty `imageName` means
    // no image.
    SegmentButton(const QRectF &frame, const QString &title, const QString &imageName,
                     QWidget *parent = nullptr);

    [[nodiscard]] int segmentAlignment() const { return _segmentAlignment; }
    void setSegmentAlignment(int alignment);
    void setTitleAlignment(int alignment) { setSegmentAlignment(alignment); }

    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::ImageView *imageView() const { return _imageView; }

    void setTitle(const QString &title);
    [[nodiscard]] QString getTitle() const;
    void setImage(const ui::Image &image);
    void setTitleColor(const QColor &color);
    void setTitleFont(const QFont &font);

    // The item itself, on every tap that ends inside it.
    [[nodiscard]] reactive::Signal<SegmentButton *> clicks() const { return _clicks.signal(); }

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void build();

    int _segmentAlignment = AlignmentLeft;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::ImageView> _imageView;
    bool _pressed = false;
    reactive::Subject<SegmentButton *> _clicks;
};

} // namespace component

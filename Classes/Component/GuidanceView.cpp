/*
 * Builds the guidance overlay and removes it on a tap. createSubviews adds a backdrop, filled and
 * at 0.8 opacity, and the named picture, then places them with layoutSubviews, which runs again
 * whenever the view is laid out. The tap gesture's subscription lives in _disposables.
 */
#include "Classes/Component/GuidanceView.h"

#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TapGesture.h"
#include "Resources/Resources.h"

namespace component {

namespace {

const QColor kBackdropColor{0, 0, 0};
constexpr qreal kBackdropAlpha = 0.8;
const QString kGuidanceImageName = QStringLiteral("guidance.png");

} // namespace

GuidanceView::GuidanceView(const QRectF &frame, QWidget *parent)
    : ui::View(parent)
{
    setFrame(frame);
    createSubviews();
    auto *tap = new ui::TapGesture(this);
    _disposables += tap->actions().subscribe(reactive::guard(this, [this](ui::GestureRecognizer *const &) {
        removeFromSuperview();
    }));
}

GuidanceView::~GuidanceView() = default;

void GuidanceView::createSubviews()
{
    // Called before the picture below is looked up by name.
    qmres::init();
    auto *backdrop = new ui::View(this);
    backdrop->setBackgroundColor(kBackdropColor);
    backdrop->setAlpha(kBackdropAlpha);
    _backGroundView = backdrop;

    _guidanceImageView = new ui::ImageView(ui::Image::named(kGuidanceImageName), this);
    layoutSubviews();
}

void GuidanceView::layoutSubviews()
{
    const QRectF area = bounds();
    // The QPointer fields are null before createSubviews has run or after a subview is deleted,
    // and such subviews are skipped.
    if (_backGroundView)
        _backGroundView->setFrame(area);
    if (_guidanceImageView) {
        const QSizeF size = _guidanceImageView->image().size();
        // The picture keeps its own size and is centred: in 320×480 bounds a 200×100 picture gets
        // origin (60, 190).
        _guidanceImageView->setFrame(QRectF(area.center() - QPointF(size.width(), size.height()) / 2, size));
    }
}

} // namespace component

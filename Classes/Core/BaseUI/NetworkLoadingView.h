#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <QPointer>
#include <QString>

namespace core::baseui {

// The full-screen loading animation: a dimmed backing and the six loading frames
// ("1.png" to "6.png") turning once every 0.6 s, centred, with an optional message
// below them.
class NetworkLoadingView : public ui::View {
    Q_OBJECT
public:
    static constexpr int kFrameCount = 6;
    static constexpr qreal kAnimationDuration = 0.6;

    explicit NetworkLoadingView(const QRectF &frame, QWidget *parent = nullptr);

    // A loading view over the host's bounds, added on top of the host's subviews.
    static NetworkLoadingView *showLoadingViewInView(ui::View *host);

    void startAnimation();
    void stopAnimation();

    [[nodiscard]] QString text() const;
    // Shown below the animation; an empty text shows nothing.
    void setText(const QString &text);

    [[nodiscard]] ui::View *backgroundView() const { return _backgroundView; }
    [[nodiscard]] ui::ImageView *loadingImageView() const { return _loadingImageView; }
    [[nodiscard]] ui::Label *loadingLabel() const { return _loadingLabel; }

protected:
    void layoutSubviews() override;

private:
    void createSubviews();

    QPointer<ui::View> _backgroundView;
    QPointer<ui::ImageView> _loadingImageView;
    QPointer<ui::Label> _loadingLabel;
};

} // namespace core::baseui

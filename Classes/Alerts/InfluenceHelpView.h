#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/OverlayView.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace alerts {

// The popup explaining the web-wide influence ("全网影响力"): a dimming backing over the
// whole frame and a white 200 x 190 box with the title, a close button, a line and the
// explanation. Closing removes the popup with its backing.
class InfluenceHelpView : public ui::View {
    Q_OBJECT
public:
    static constexpr qreal kBoxWidth = 200;
    static constexpr qreal kBoxHeight = 190;
    static constexpr qreal kTextLineHeight = 20;

    // initWithFrame:
    explicit InfluenceHelpView(const QRectF &frame, QWidget *parent = nullptr);

    // A label in `font` and `textColor`, added to the white box.
    ui::Label *createLabelWithFont(const QFont &font, const QColor &textColor, Qt::Alignment textAlignment);

    [[nodiscard]] ui::OverlayView *dimmingView() const { return _dimming; }
    [[nodiscard]] ui::View *backgroundView() const { return _backgroundView; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Button *cancelButton() const { return _cancelButton; }
    [[nodiscard]] ui::View *dividerLine() const { return _dividerLine; }
    [[nodiscard]] ui::Label *contentLabel() const { return _contentLabel; }

private:
    QPointer<ui::OverlayView> _dimming;
    QPointer<ui::View> _backgroundView;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Button> _cancelButton;
    QPointer<ui::View> _dividerLine;
    QPointer<ui::Label> _contentLabel;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace alerts

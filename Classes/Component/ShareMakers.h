#pragma once

#include "Classes/Component/ShareSheetView.h"

#include <QRectF>
#include <QString>

#include <functional>

namespace ui {
class View;
}

namespace component {

// The share sheet and the red-envelope popup as the screens below the account folder
// reach them: the account folder builds both, and the program's main() installs one
// maker for each. Until then a maker makes nothing and the opener shows nothing.
//
// A made view has no parent: the caller adds it where it belongs.
class ShareMakers {
public:
    // A new share sheet (the parts of -[ShareSheetView initWithFrame:content:title:shareUrl:shareImage:]).
    using StockShareViewMaker = std::function<ShareSheetView *(const QRectF &frame, const QString &content,
                                                                  const QString &title, const QString &shareUrl,
                                                                  const ShareImage &shareImage)>;
    // A new red-envelope popup with its delegate (not owned; may be null): the opener
    // sets its background, frame and parent.
    using PopupHBviewMaker = std::function<ui::View *(RedEnvelopeViewDelegate *delegate)>;

    static ShareMakers &shared();

    ShareMakers() = default;
    ShareMakers(const ShareMakers &) = delete;
    ShareMakers &operator=(const ShareMakers &) = delete;

    void setStockShareViewMaker(StockShareViewMaker maker) { _shareView = std::move(maker); }
    void setPopupHBviewMaker(PopupHBviewMaker maker) { _popup = std::move(maker); }

    [[nodiscard]] ShareSheetView *makeStockShareView(const QRectF &frame, const QString &content,
                                                        const QString &title, const QString &shareUrl,
                                                        const ShareImage &shareImage) const;
    [[nodiscard]] ui::View *makePopupHBview(RedEnvelopeViewDelegate *delegate = nullptr) const;

private:
    StockShareViewMaker _shareView;
    PopupHBviewMaker _popup;
};

} // namespace component

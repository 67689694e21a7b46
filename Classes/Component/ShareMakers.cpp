#include "Classes/Component/ShareMakers.h"

namespace component {

ShareMakers &ShareMakers::shared()
{
    static ShareMakers makers;
    return makers;
}

ShareSheetView *ShareMakers::makeStockShareView(const QRectF &frame, const QString &content,
                                                      const QString &title, const QString &shareUrl,
                                                      const ShareImage &shareImage) const
{
    return _shareView ? _shareView(frame, content, title, shareUrl, shareImage) : nullptr;
}

ui::View *ShareMakers::makePopupHBview(RedEnvelopeViewDelegate *delegate) const
{
    return _popup ? _popup(delegate) : nullptr;
}

} // namespace component

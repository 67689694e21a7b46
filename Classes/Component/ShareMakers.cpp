#include "Classes/Component/ShareMakers.h"

QVNShareMakers &QVNShareMakers::shared()
{
    static QVNShareMakers makers;
    return makers;
}

QVNStockShareView *QVNShareMakers::makeStockShareView(const QRectF &frame, const QString &content,
                                                      const QString &title, const QString &shareUrl,
                                                      const QVNShareImage &shareImage) const
{
    return _shareView ? _shareView(frame, content, title, shareUrl, shareImage) : nullptr;
}

ui::View *QVNShareMakers::makePopupHBview(QVNPopupHBviewDelgate *delegate) const
{
    return _popup ? _popup(delegate) : nullptr;
}

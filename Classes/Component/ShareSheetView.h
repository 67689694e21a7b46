#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Classes/Component/RedEnvelopeViewDelegate.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <variant>

namespace component {

// Told when a share through the sheet succeeded.
class ShareSheetDelegate {
public:
    virtual ~ShareSheetDelegate() = default;
    virtual void shareSuccessClick() {}
};

// The share picture: a picture of the app, or the web address of one as text.
using ShareImage = std::variant<ui::Image, QString>;

// The share sheet: a white panel with the red-envelope header, its rules button and the
// six share targets. A tap on a target hands the share to the share kit; a success
// tells the delegate and shows the red-envelope popup over the key window, a failed
// direct share shows "分享失败". The caller adds the panel to a window and moves it in
// and out; the kit's answer may come after the caller closed or deleted the sheet.
class ShareSheetView : public ui::View, public RedEnvelopeViewDelegate {
    Q_OBJECT
public:
    // The kit's platform numbers of the targets, in grid order.
    static constexpr int kPlatforms[] = {23, 22, 1, 24, 6, 19};
    static constexpr int kWeiboTag = 2;
    static constexpr int kSmsTag = 5;
    static constexpr qreal kButtonSide = 35;
    static constexpr qreal kRowHeight = 70;

    // The six targets, in the order shown.
    static const QStringList &targetTitles();
    // The platform number of a target's tag (above 5: WeChat moments).
    [[nodiscard]] static int platformOfTag(int tag);

    explicit ShareSheetView(const QRectF &frame, QWidget *parent = nullptr);
    ShareSheetView(const QRectF &frame, const QString &content, const QString &title, const QString &shareUrl,
                      const ui::Image &shareImage, QWidget *parent = nullptr);
    // The same sheet with a picture given by its web address (or by a picture).
    ShareSheetView(const QRectF &frame, const QString &content, const QString &title, const QString &shareUrl,
                      const ShareImage &shareImage, QWidget *parent = nullptr);

    // Not owned; a delegate that is a destroyed QObject is no longer told.
    void setPDelegate(ShareSheetDelegate *delegate);

    void setContentText(const QString &content) { _content = content; }
    void setTitleText(const QString &title) { _title = title; }
    void setShareUrl(const QString &shareUrl) { _shareUrl = shareUrl; }
    void setShareImage(const ShareImage &shareImage) { _shareImage = shareImage; }

    [[nodiscard]] QString content() const { return _content; }
    [[nodiscard]] QString title() const { return _title; }
    [[nodiscard]] QString shareUrl() const { return _shareUrl; }
    // The picture; a null picture when the sheet was given an address.
    [[nodiscard]] ui::Image shareImage() const;
    // The picture's web address; empty when the sheet was given a picture.
    [[nodiscard]] QString shareImageUrl() const;
    [[nodiscard]] const ShareImage &shareImageValue() const { return _shareImage; }

    // The share parameters for a target's tag, as handed to the kit.
    [[nodiscard]] QVariantMap shareParameters(int tag) const;
    // Shares to the target of `tag` (what a tap on its button does).
    void shareTo(int tag);

    [[nodiscard]] QList<ui::Button *> targetButtons() const;
    [[nodiscard]] QList<ui::Label *> targetLabels() const;
    [[nodiscard]] ui::Label *headerLabel() const { return _header; }
    [[nodiscard]] ui::ImageView *headerImage() const { return _headerImage; }
    [[nodiscard]] ui::Button *rulesButton() const { return _rulesButton; }
    // The rules card and its backdrop while shown.
    [[nodiscard]] ui::View *ruleView() const { return _ruleView; }
    [[nodiscard]] ui::View *baseView() const { return _baseView; }
    [[nodiscard]] ui::Label *rulesTextLabel() const { return _rulesText; }
    // The popup of the last successful share.
    [[nodiscard]] ui::View *popupHBview() const { return _popup; }
    // The target of the last tap, or empty.
    [[nodiscard]] QString lastSharedTarget() const { return _lastSharedTarget; }

    // Shows the rules card over the window (the rules button does this).
    void showRules();

protected:
    void layoutSubviews() override;
    void paint(QPainter &painter) override;

private:
    void build();
    void hideRules();

    QString _content;
    QString _title;
    QString _shareUrl;
    ShareImage _shareImage;
    QString _lastSharedTarget;
    ShareSheetDelegate *_delegate = nullptr;
    QPointer<QObject> _delegateObject;
    bool _delegateIsObject = false;
    QPointer<ui::Label> _header;
    QPointer<ui::ImageView> _headerImage;
    QPointer<ui::Button> _rulesButton;
    QList<QPointer<ui::Button>> _targets;
    QList<QPointer<ui::Label>> _labels;
    QPointer<ui::View> _ruleView;
    QPointer<ui::View> _baseView;
    QPointer<ui::Label> _rulesText;
    QPointer<ui::View> _popup;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace component

#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <variant>

namespace ui {
class Button;
class Label;
} // namespace ui

// Told when a share through the sheet succeeded.
class QVNStockShareViewDelgate {
public:
    virtual ~QVNStockShareViewDelgate() = default;
    virtual void shareSuccessClick() {}
};

// The share picture: a picture of the app, or the web address of one as text.
using QVNShareImage = std::variant<ui::Image, QString>;

// The share sheet: a white panel with a header and the six share targets. It keeps
// what it shares (content, title, address, picture); a tap on a target shares them and
// tells the delegate. The caller adds the panel to a window and moves it in and out.
//
// This is the least of the sheet that the readers need: every share succeeds at once;
// the account feature completes the kit's own share, its failures and the popup after a
// share.
class QVNStockShareView : public ui::View {
    Q_OBJECT
public:
    // The six targets, in the order shown.
    static const QStringList &targetTitles();

    QVNStockShareView(const QRectF &frame, const QString &content, const QString &title, const QString &shareUrl,
                      const ui::Image &shareImage, QWidget *parent = nullptr);
    // The same sheet with a picture given by its web address (or by a picture).
    QVNStockShareView(const QRectF &frame, const QString &content, const QString &title, const QString &shareUrl,
                      const QVNShareImage &shareImage, QWidget *parent = nullptr);

    // Not owned; a delegate that is destroyed is simply no longer told.
    void setPDelegate(QVNStockShareViewDelgate *delegate);

    [[nodiscard]] QString content() const { return _content; }
    [[nodiscard]] QString title() const { return _title; }
    [[nodiscard]] QString shareUrl() const { return _shareUrl; }
    // The picture; a null picture when the sheet was given an address.
    [[nodiscard]] ui::Image shareImage() const;
    // The picture's web address; empty when the sheet was given a picture.
    [[nodiscard]] QString shareImageUrl() const;
    [[nodiscard]] const QVNShareImage &shareImageValue() const { return _shareImage; }
    [[nodiscard]] QList<ui::Button *> targetButtons() const;
    // The target of the last share, or empty.
    [[nodiscard]] QString lastSharedTarget() const { return _lastSharedTarget; }

protected:
    void layoutSubviews() override;

private:
    void shareTo(int index);

    QString _content;
    QString _title;
    QString _shareUrl;
    QVNShareImage _shareImage;
    QString _lastSharedTarget;
    QVNStockShareViewDelgate *_delegate = nullptr;
    QPointer<QObject> _delegateObject;
    bool _delegateIsObject = false;
    QPointer<ui::Label> _header;
    QList<QPointer<ui::Button>> _targets;
    rx::CompositeDisposable _disposables; // keep last
};

#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/View.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

#include <QPointer>

namespace headlines {

// One card of the card-flip page view: a picture, title, time, text and the three
// fields "全网影响力", "相关个股" and "相关题材". Its texts are fixed placeholders.
class FlipCardView : public ui::View {
    Q_OBJECT
public:
    explicit FlipCardView(ui::View *parent = nullptr);

    [[nodiscard]] ui::ImageView *imageView() const { return _imageView; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::Label *contentLabel() const { return _contentLabel; }
    [[nodiscard]] ui::Button *influenceButton() const { return _influenceButton; }
    [[nodiscard]] ui::Button *stockButton() const { return _stockButton; }
    [[nodiscard]] ui::Button *themeButton() const { return _themeButton; }

protected:
    void layoutSubviews() override;

private:
    ui::Button *makeField(const QString &caption, const QString &value);

    QPointer<ui::ImageView> _imageView;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Label> _timeLabel;
    QPointer<ui::Label> _contentLabel;
    QPointer<ui::Button> _influenceButton;
    QPointer<ui::Button> _stockButton;
    QPointer<ui::Button> _themeButton;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines

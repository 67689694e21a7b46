#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace component {

// The first-launch guidance: a dark backdrop with the "guidance.png" picture centred
// on it. The headlines tab lays it over the whole tab shell; a tap anywhere on it
// removes it.
class GuidanceView : public ui::View {
    Q_OBJECT

public:
    explicit GuidanceView(const QRectF &frame, QWidget *parent = nullptr);
    ~GuidanceView() override;

    [[nodiscard]] ui::View *backGroundView() const { return _backGroundView; }
    [[nodiscard]] ui::ImageView *guidanceImageView() const { return _guidanceImageView; }

protected:
    void layoutSubviews() override;

private:
    void createSubviews();

    QPointer<ui::View> _backGroundView;
    QPointer<ui::ImageView> _guidanceImageView;
    reactive::CompositeDisposable _disposables;  // keep last
};

} // namespace component

#pragma once

#include "Classes/Core/BaseUI/BaseView.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>

namespace core::realtime { class StockQuoteRecord; }

namespace ui {
class Button;
class Label;
}

namespace stockdetail { // namespace ui

// The full-screen "行情数据" panel: over a dimmed screen, a grey card with a close
// button and twenty quote fields in two columns of ten rows. The owner fills it with
// every quote, shown or not, and shows it by adding it to its navigation controller's
// view and un-hiding it. The close button hides it and removes it from its superview
// (which deletes it once the tap is over); the owner then makes a new one for its next
// "more" tap. Until closed it is a child of the view it was added to, which owns it, so
// an owner that goes before that view removes it itself.
class QuotePanelView : public core::baseui::BaseView {
    Q_OBJECT
public:
    explicit QuotePanelView(const QRectF &frame, QWidget *parent = nullptr);

    void createSubviews() override;
    void configViewWithData(const core::realtime::StockQuoteRecord &model);
    // True once the close button took it off the screen: it is on its way out.
    [[nodiscard]] bool isClosed() const { return _closed; }

    [[nodiscard]] ui::View *backgroundView() const { return _backgroundView; }
    [[nodiscard]] ui::Button *closeButton() const { return _closeButton; }

    [[nodiscard]] ui::Label *zhangTing() const { return _zhangTing; }
    [[nodiscard]] ui::Label *dieTing() const { return _dieTing; }
    [[nodiscard]] ui::Label *liangBi() const { return _liangBi; }
    [[nodiscard]] ui::Label *junJia() const { return _junJia; }
    [[nodiscard]] ui::Label *huanShou() const { return _huanShou; }
    [[nodiscard]] ui::Label *jinKai() const { return _jinKai; }
    [[nodiscard]] ui::Label *zhenFu() const { return _zhenFu; }
    [[nodiscard]] ui::Label *zuiGao() const { return _zuiGao; }
    [[nodiscard]] ui::Label *weiBi() const { return _weiBi; }
    [[nodiscard]] ui::Label *zuiDi() const { return _zuiDi; }
    [[nodiscard]] ui::Label *chengJiaoLiang() const { return _chengJiaoLiang; }
    [[nodiscard]] ui::Label *waiPai() const { return _waiPai; }
    [[nodiscard]] ui::Label *chengJiaoE() const { return _chengJiaoE; }
    [[nodiscard]] ui::Label *neiPan() const { return _neiPan; }
    [[nodiscard]] ui::Label *liuTongGu() const { return _liuTongGu; }
    [[nodiscard]] ui::Label *liuTongZhi() const { return _liuTongZhi; }
    [[nodiscard]] ui::Label *zongGuBen() const { return _zongGuBen; }
    [[nodiscard]] ui::Label *zongShiZhi() const { return _zongShiZhi; }
    [[nodiscard]] ui::Label *shiYingLv() const { return _shiYingLv; }
    [[nodiscard]] ui::Label *shiJingLv() const { return _shiJingLv; }
    // The title labels, row by row, left then right.
    [[nodiscard]] QList<ui::Label *> titleLabels() const;

private:
    ui::Label *createLabelWithFont(const QFont &font, const QColor &textColor);
    void closeView();

    QPointer<ui::View> _backgroundView;
    QPointer<ui::Button> _closeButton;
    QPointer<ui::Label> _zhangTing;
    QPointer<ui::Label> _dieTing;
    QPointer<ui::Label> _liangBi;
    QPointer<ui::Label> _junJia;
    QPointer<ui::Label> _huanShou;
    QPointer<ui::Label> _jinKai;
    QPointer<ui::Label> _zhenFu;
    QPointer<ui::Label> _zuiGao;
    QPointer<ui::Label> _weiBi;
    QPointer<ui::Label> _zuiDi;
    QPointer<ui::Label> _chengJiaoLiang;
    QPointer<ui::Label> _waiPai;
    QPointer<ui::Label> _chengJiaoE;
    QPointer<ui::Label> _neiPan;
    QPointer<ui::Label> _liuTongGu;
    QPointer<ui::Label> _liuTongZhi;
    QPointer<ui::Label> _zongGuBen;
    QPointer<ui::Label> _zongShiZhi;
    QPointer<ui::Label> _shiYingLv;
    QPointer<ui::Label> _shiJingLv;
    QList<QPointer<ui::Label>> _titleLabels;
    bool _closed = false;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace stockdetail

#pragma once

#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"

#include <QPointer>
#include <QRectF>
#include <QString>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TapGesture.h"

namespace headlines {

// One card of a day's deck: picture with its date ribbon, title, summary, time, the
// ticking web-wide influence of the headline and its first related stock and theme.
// Taps come out as six signals; the day page forwards its own record instead of their
// values. The card is configured again whenever the deck hands it out.
class HeadlineCardView : public ui::View {
    Q_OBJECT
public:
    static constexpr char kReusableIdentifier[] = "CardDeckView_ReusableIdentifier";

    // The parts' frames in a card of `size` on a screen `screenHeight` high, the title
    // `titleHeight` high.
    struct Parts {
        QRectF picture;
        QRectF ribbon; // inside the picture, before its rotation
        QRectF title;
        QRectF summary;
        QRectF time;
        QRectF influenceRow;
        QRectF stockRow;
        QRectF themeRow;
    };
    [[nodiscard]] static Parts partsFor(const QSizeF &size, qreal screenHeight, qreal titleHeight);

    explicit HeadlineCardView(const QString &reuseIdentifier, QWidget *parent = nullptr);

    [[nodiscard]] QString reuseIdentifier() const { return _reuseIdentifier; }
    // The headline shown (owned by the day page's list); null before the first configuration.
    [[nodiscard]] const HeadlineRecord *model() const { return _model; }

    void configureCell(const HeadlineRecord *model);
    // The influence read-out again from the shared power map (a new influence reply),
    // as configureCell shows it; nothing else of the card changes.
    void refreshInfluence();
    // One tick of the influence value, n from 0 to 9.
    void setRandomNumber(int n);
    // The read-out's text with its leading digits in the larger font.
    void mutableAttributedString(const QString &text);

    [[nodiscard]] reactive::Signal<reactive::Unit> selectCellSignal() const { return _selectCell.signal(); }
    [[nodiscard]] reactive::Signal<reactive::Unit> powerSignal() const { return _power.signal(); }
    [[nodiscard]] reactive::Signal<reactive::Unit> stockDetailSignal() const { return _stockDetail.signal(); }
    [[nodiscard]] reactive::Signal<reactive::Unit> relativeStock() const { return _relativeStock.signal(); }
    [[nodiscard]] reactive::Signal<reactive::Unit> topicDetailSignal() const { return _topicDetail.signal(); }
    [[nodiscard]] reactive::Signal<reactive::Unit> relativeTopic() const { return _relativeTopic.signal(); }
    // Declared with the others but fed by nothing: subscribing yields nothing.
    [[nodiscard]] reactive::Signal<reactive::Unit> effectQuestion() const { return reactive::Signal<reactive::Unit>::never(); }

    // Parts, for the owner and for tests.
    [[nodiscard]] ui::ImageView *imageView() const { return _imageView; }
    [[nodiscard]] ui::Label *markLabel() const { return _markLabel; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *contentLabel() const { return _contentLabel; }
    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::Button *influenceButton() const { return _influenceButton; }
    [[nodiscard]] ui::Label *percentCountLabel() const { return _percentCountLabel; }
    [[nodiscard]] ui::View *stockButton() const { return _stockButton; }
    [[nodiscard]] ui::Label *companyNameLabel() const { return _companyNameLabel; }
    [[nodiscard]] ui::Label *stockCodeLabel() const { return _stockCodeLabel; }
    [[nodiscard]] ui::View *themeButton() const { return _themeButton; }
    [[nodiscard]] ui::Label *sectorLabel() const { return _sectorLabel; }
    [[nodiscard]] ui::Button *stockDetailButton() const { return _stockDetailButton; }
    [[nodiscard]] ui::Button *stockMoreButton() const { return _stockMoreButton; }
    [[nodiscard]] ui::Button *topicDetailButton() const { return _topicDetailButton; }
    [[nodiscard]] ui::Button *topicMoreButton() const { return _topicMoreButton; }
    [[nodiscard]] ui::TapGesture *tapGesture() const { return _tap; }

    // The owner's subscriptions to this card's signals; the card never reads them.
    reactive::Disposable selectedDispose;
    reactive::Disposable powerDispose;
    reactive::Disposable stockDispose;
    reactive::Disposable topicDispose;
    reactive::Disposable effectDispose;
    reactive::Disposable stockDetailDispose;
    reactive::Disposable topicDetailDispose;

protected:
    void layoutSubviews() override;

private:
    struct Row {
        QPointer<ui::View> row;
        QPointer<ui::Label> caption;
        QPointer<ui::View> line;
        QPointer<ui::Label> more;
        QPointer<ui::View> arrow;
    };
    void buildRow(Row &row, ui::View *container, const QString &caption);
    void layoutRow(const Row &row, ui::Label *name, ui::Label *code, ui::Button *detail, ui::Button *more,
                   qreal lineHeight, bool nameCentredVertically);

    const QString _reuseIdentifier;
    const HeadlineRecord *_model = nullptr;

    QPointer<ui::ImageView> _imageView;
    QPointer<ui::Label> _markLabel;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Label> _contentLabel;
    QPointer<ui::Label> _timeLabel;
    QPointer<ui::Button> _influenceButton;
    QPointer<ui::Label> _influenceCaption;
    QPointer<ui::Label> _percentCountLabel;
    QPointer<ui::View> _influenceLine;
    QPointer<ui::View> _stockButton;
    QPointer<ui::Label> _companyNameLabel;
    QPointer<ui::Label> _stockCodeLabel;
    QPointer<ui::Button> _stockDetailButton;
    QPointer<ui::Button> _stockMoreButton;
    QPointer<ui::View> _themeButton;
    QPointer<ui::Label> _sectorLabel;
    QPointer<ui::Button> _topicDetailButton;
    QPointer<ui::Button> _topicMoreButton;
    QPointer<ui::TapGesture> _tap;
    Row _stockRow;
    Row _themeRow;

    reactive::Subject<reactive::Unit> _selectCell;
    reactive::Subject<reactive::Unit> _power;
    reactive::Subject<reactive::Unit> _stockDetail;
    reactive::Subject<reactive::Unit> _relativeStock;
    reactive::Subject<reactive::Unit> _topicDetail;
    reactive::Subject<reactive::Unit> _relativeTopic;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines

#pragma once

#include "Classes/Headlines/HeadlineRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/TableViewCell.h"

#include <QList>
#include <QPointer>
#include <QPointF>
#include <QSizeF>

#include <memory>

namespace ui {
class Button;
class Label;
class View;
}

namespace headlines { // namespace ui

// The list form of one headline: title, publishing time as sent, and three tappable
// fields underneath, "全网影响力", "相关个股" (first related stock) and "相关主题" (first
// related theme). The row only shows and reports taps; its three signals complete
// when it is prepared for reuse or configured again, so the list subscribes again for
// each headline.
// "全网影响力" shows the headline's entry of the shared influence map (x 100, two
// decimals, "%"), "--" when the map has none.
class HeadlineRowCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit HeadlineRowCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);
    ~HeadlineRowCell() override;

    void configureCell(const HeadlineRecord &model);

    // Lays out tappable fields side by side from `origin`, each `size`, with its caption
    // label (object name "caption") on top and its value label `valueGap` below it.
    static void layoutFields(const QList<ui::Button *> &fields, QPointF origin, QSizeF size, qreal captionHeight,
                             qreal valueGap);

    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *timeLabel() const { return _timeLabel; }
    [[nodiscard]] ui::Button *influenceButton() const { return _influenceButton; }
    [[nodiscard]] ui::Button *stockButton() const { return _stockButton; }
    [[nodiscard]] ui::Button *themeButton() const { return _themeButton; }
    [[nodiscard]] ui::Label *percentCountLabel() const { return _percentCountLabel; }
    [[nodiscard]] ui::Label *companyNameLabel() const { return _companyNameLabel; }
    [[nodiscard]] ui::Label *sectorLabel() const { return _sectorLabel; }
    [[nodiscard]] ui::View *underLineView() const { return _underLineView; }

    // Taps on the influence, stock and theme fields; a list subscribes per row in the
    // cell's reuseDisposables().
    [[nodiscard]] reactive::Signal<ui::Button *> powerSignal() const { return _power.signal(); }
    [[nodiscard]] reactive::Signal<ui::Button *> relativeStock() const { return _stock.signal(); }
    [[nodiscard]] reactive::Signal<ui::Button *> relativeTopic() const { return _topic.signal(); }

    // The text under "全网影响力" for a headline id.
    [[nodiscard]] static QString influenceText(const QString &newsId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ui::Button *makeField(const QString &caption, const QColor &valueColour, QPointer<ui::Label> &value);
    void layoutForWidth(qreal width);

    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Label> _timeLabel;
    QPointer<ui::Button> _influenceButton;
    QPointer<ui::Button> _stockButton;
    QPointer<ui::Button> _themeButton;
    QPointer<ui::Label> _percentCountLabel;
    QPointer<ui::Label> _companyNameLabel;
    QPointer<ui::Label> _sectorLabel;
    QPointer<ui::View> _underLineView;
    reactive::Subject<ui::Button *> _power;
    reactive::Subject<ui::Button *> _stock;
    reactive::Subject<ui::Button *> _topic;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace headlines

#pragma once

#include "Classes/Core/RealTime/CodeQuoteRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/View.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

#include <QPointer>

namespace market {


// An index tile: name, level, and change with change in percent. Before its first
// configure it shows no name, "--" and "-- --" in red. A tap sends clickSignal once.
class MarketIndexButton : public ui::View {
    Q_OBJECT
public:
    explicit MarketIndexButton(QWidget *parent = nullptr);
    MarketIndexButton(const QRectF &frame, QWidget *parent);
    ~MarketIndexButton() override;

    void setName(const QString &name);
    // The name of the element's code (empty for an unknown one), then its quote.
    void configureViewWithData(const core::realtime::CodeQuoteRecord &element);
    void configureViewWithData(const core::realtime::CodeQuoteRecord &element, const QString &name);
    void configureViewWithStockModel(const core::realtime::StockQuoteRecord &record, const QString &name);
    void hideDividerView();

    [[nodiscard]] reactive::Signal<reactive::Unit> clickSignal() const { return _clicks.signal(); }
    [[nodiscard]] ui::Label *nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label *indexLabel() const { return _indexLabel; }
    [[nodiscard]] ui::Label *changRateLabel() const { return _changRateLabel; }
    [[nodiscard]] ui::View *dividerView() const { return _dividerView; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> _nameLabel;
    QPointer<ui::Label> _indexLabel;
    QPointer<ui::Label> _changRateLabel;
    QPointer<ui::View> _dividerView;
    reactive::Subject<reactive::Unit> _clicks;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace market

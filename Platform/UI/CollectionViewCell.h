#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/View.h"

#include <QString>

namespace ui {

// One item of a collection view. Put the item's views in contentView() (or in the cell
// itself). Cells with a reuse identifier are kept by the collection view when they
// scroll out and handed back by CollectionView::dequeueReusableCell(); prepareForReuse()
// runs before that.
class CollectionViewCell : public View {
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    [[nodiscard]] QString reuseIdentifier() const { return _reuseIdentifier; }
    [[nodiscard]] View *contentView() const { return _contentView; }

    [[nodiscard]] bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected) { _selected = selected; }

    virtual void prepareForReuse() {}

    // Subscriptions that belong to what the cell shows now (its buttons' taps, the row's
    // live data): disposed each time the list hands the cell out again, for another row
    // or for the same row reloaded, and when the cell goes. A data source subscribes
    // here after dequeuing, so a row's subscriptions never outlive its cell and never
    // need a map in the screen.
    [[nodiscard]] reactive::CompositeDisposable &reuseDisposables() { return _reuseDisposables; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString _reuseIdentifier;
    View *_contentView = nullptr;
    bool _selected = false;
    reactive::CompositeDisposable _reuseDisposables; // keep last
};

} // namespace ui

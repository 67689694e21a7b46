#pragma once

#include "Classes/Headlines/QVNHeadLineCollectionCell.h"
#include "Classes/Headlines/QVNHeadLineDepth.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/ScrollView.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>


// The headlines tab's carousel: one page per day side by side, paged horizontally,
// each day page inset 10 points on either side and 10 points shorter, the pages that
// move receding with their distance from the centre. Day pages are reused: a page
// that leaves the screen is prepared for reuse and handed out for the next day that
// comes on screen.
class QVNHeadLineCarousel : public ui::ScrollView {
    Q_OBJECT
public:
    enum class Position { Centred, RightEdge };
    struct Hooks {
        std::function<int()> numberOfSections;
        // A page handed out for a day (fresh or reused).
        std::function<void(QVNHeadLineCollectionCell *, int section)> cellForItem;
        std::function<void(QVNHeadLineCollectionCell *, int section)> willDisplay;
        std::function<void(QVNHeadLineCollectionCell *)> didEndDisplaying;
    };

    explicit QVNHeadLineCarousel(QWidget *parent = nullptr);

    void setHooks(Hooks hooks) { _hooks = std::move(hooks); }
    // Asks the sections again and hands the visible pages out again.
    void reloadData();
    [[nodiscard]] int numberOfSections() const { return _sections; }
    void scrollToSection(int section, Position position, bool animated);
    // Visible days in order, with their pages.
    [[nodiscard]] QList<int> visibleSections() const { return _visible.keys(); }
    [[nodiscard]] QVNHeadLineCollectionCell *pageForSection(int section) const { return _visible.value(section); }
    [[nodiscard]] const QVNHeadLineDepth &depth() const { return _depth; }
    // The frame of a day's page in content coordinates.
    [[nodiscard]] QRectF itemFrame(int section) const;

protected:
    void layoutSubviews() override;

private:
    void layoutPages(bool rebind);
    QVNHeadLineCollectionCell *dequeuePage();

    Hooks _hooks;
    int _sections = 0;
    QMap<int, QPointer<QVNHeadLineCollectionCell>> _visible;
    QList<QPointer<QVNHeadLineCollectionCell>> _pool;
    QVNHeadLineDepth _depth;
    rx::CompositeDisposable _disposables; // keep last
};

#include "tests/app/ListTouches.h"

#include "tests/support/HitTests.h"
#include "tests/support/Taps.h"

#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/OverlayView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qmtest {

namespace {

void flush()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString pointText(const QPoint &p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

QString rowText(const ui::IndexPath &path)
{
    return QStringLiteral("row %1 of section %2").arg(path.row).arg(path.section);
}

// The table's own delegate, as the table sees it, which also notes each row the table
// says was selected. Installed for one tap; the table gets its own delegate back after
// it, unless the tap gave the table another one.
class SelectionWitness : public ui::TableViewDelegate {
public:
    explicit SelectionWitness(ui::TableView *table)
        : _table(table)
        , _own(table->delegate())
    {
        table->setDelegate(this);
    }
    ~SelectionWitness() override
    {
        if (_table && _table->delegate() == this)
            _table->setDelegate(_own);
    }
    SelectionWitness(const SelectionWitness &) = delete;
    SelectionWitness &operator=(const SelectionWitness &) = delete;

    [[nodiscard]] QList<ui::IndexPath> selected() const { return _selected; }

    qreal heightForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        return _own ? _own->heightForRowAtIndexPath(table, path) : ui::TableViewDelegate::heightForRowAtIndexPath(table, path);
    }
    qreal heightForHeaderInSection(ui::TableView *table, int section) override
    {
        return _own ? _own->heightForHeaderInSection(table, section) : ui::TableViewDelegate::heightForHeaderInSection(table, section);
    }
    qreal heightForFooterInSection(ui::TableView *table, int section) override
    {
        return _own ? _own->heightForFooterInSection(table, section) : ui::TableViewDelegate::heightForFooterInSection(table, section);
    }
    ui::View *viewForHeaderInSection(ui::TableView *table, int section) override
    {
        return _own ? _own->viewForHeaderInSection(table, section) : nullptr;
    }
    ui::View *viewForFooterInSection(ui::TableView *table, int section) override
    {
        return _own ? _own->viewForFooterInSection(table, section) : nullptr;
    }
    void willDisplayCell(ui::TableView *table, ui::TableViewCell *cell, const ui::IndexPath &path) override
    {
        if (_own)
            _own->willDisplayCell(table, cell, path);
    }
    void didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        _selected.append(path);
        if (_own)
            _own->didSelectRowAtIndexPath(table, path);
    }

private:
    QPointer<ui::TableView> _table;
    ui::TableViewDelegate *_own;
    QList<ui::IndexPath> _selected;
};

// What the window shows above its screens: each navigation stack's screens, the screens
// presented over it, the alerts and the popups.
struct Shown {
    QList<QPair<QPointer<ui::NavigationController>, QList<ui::ViewController *>>> stacks;
    QList<ui::ViewController *> presented;
    QList<QObject *> popups;
};

void collectStacks(ui::ViewController *screen, Shown &shown)
{
    if (!screen)
        return;
    if (auto *stack = qobject_cast<ui::NavigationController *>(screen))
        shown.stacks.append({stack, stack->viewControllers()});
    for (ui::ViewController *child : screen->childViewControllers())
        collectStacks(child, shown);
}

Shown shownIn(QWidget *window)
{
    Shown shown;
    if (auto *phone = qobject_cast<ui::Window *>(window)) {
        collectStacks(phone->rootViewController(), shown);
        shown.presented = phone->presentedViewControllers();
        for (ui::ViewController *screen : std::as_const(shown.presented))
            collectStacks(screen, shown);
    }
    for (ui::AlertController *alert : ui::AlertController::visibleAlerts())
        shown.popups.append(alert);
    for (ui::OverlayView *overlay : ui::OverlayView::visibleOverlays())
        shown.popups.append(overlay);
    return shown;
}

QString nameOf(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// What `after` shows that `before` did not, by class: the screens pushed or presented, the
// popups shown. Empty when nothing was added.
QStringList added(const Shown &before, const Shown &after)
{
    QStringList out;
    for (const auto &[stack, screens] : after.stacks) {
        QList<ui::ViewController *> had;
        for (const auto &[old, oldScreens] : before.stacks) {
            if (old == stack)
                had = oldScreens;
        }
        for (ui::ViewController *screen : screens) {
            if (!had.contains(screen))
                out.append(QStringLiteral("pushed %1").arg(nameOf(screen)));
        }
    }
    for (ui::ViewController *screen : after.presented) {
        if (!before.presented.contains(screen))
            out.append(QStringLiteral("presented %1").arg(nameOf(screen)));
    }
    for (QObject *popup : after.popups) {
        if (!before.popups.contains(popup))
            out.append(QStringLiteral("showed %1").arg(nameOf(popup)));
    }
    out.sort();
    return out;
}

// Takes away what a tap opened over what `before` showed.
void undo(QWidget *window, const Shown &before)
{
    for (ui::AlertController *alert : ui::AlertController::visibleAlerts()) {
        if (!before.popups.contains(alert))
            alert->dismissViewControllerAnimated(false);
    }
    for (ui::OverlayView *overlay : ui::OverlayView::visibleOverlays()) {
        if (!before.popups.contains(overlay))
            overlay->dismiss();
    }
    if (auto *phone = qobject_cast<ui::Window *>(window)) {
        const QList<ui::ViewController *> presented = phone->presentedViewControllers();
        for (auto it = presented.crbegin(); it != presented.crend(); ++it) {
            if (!before.presented.contains(*it))
                (*it)->dismissViewControllerAnimated(false);
        }
    }
    for (const auto &[stack, screens] : before.stacks) {
        if (stack && !screens.isEmpty() && stack->viewControllers().contains(screens.last())
            && stack->topViewController() != screens.last())
            stack->popToViewController(screens.last(), false);
    }
    flush();
}

// What a tap made beneath the header: rows the delegate was told of, the table's selected
// row, what it opened.
struct Reaction {
    QList<ui::IndexPath> told;
    std::optional<ui::IndexPath> selected;
    QStringList opened;

    [[nodiscard]] bool selectedARow() const { return !told.isEmpty() || selected.has_value(); }
    [[nodiscard]] QString text() const
    {
        QStringList parts;
        for (const ui::IndexPath &path : told)
            parts.append(QStringLiteral("the delegate was told %1 was selected").arg(rowText(path)));
        if (selected && told.isEmpty())
            parts.append(QStringLiteral("%1 was selected").arg(rowText(*selected)));
        parts.append(opened);
        return parts.join(QStringLiteral(", "));
    }
};

Reaction tapAndWatch(QWidget *window, ui::TableView *table, const QPoint &windowPoint)
{
    const Shown before = shownIn(window);
    const std::optional<ui::IndexPath> selectedBefore = table->indexPathForSelectedRow();
    Reaction reaction;
    {
        SelectionWitness witness(table);
        tapAt(window, windowPoint);
        flush();
        reaction.told = witness.selected();
    }
    if (table->indexPathForSelectedRow() != selectedBefore)
        reaction.selected = table->indexPathForSelectedRow();
    reaction.opened = added(before, shownIn(window));
    if (!reaction.opened.isEmpty())
        undo(window, before);
    return reaction;
}

// The rows of `section` drawn under `header` now.
QList<ui::IndexPath> rowsUnder(ui::TableView *table, int section, const ui::View *header)
{
    QList<ui::IndexPath> under;
    const QRectF area = header->frame();
    for (const ui::IndexPath &path : table->indexPathsForVisibleRows()) {
        ui::TableViewCell *cell = table->cellForRowAtIndexPath(path);
        if (path.section == section && cell && cell->isVisible() && table->rectForRowAtIndexPath(path).intersects(area))
            under.append(path);
    }
    return under;
}

// Scrolls `table` so that its first rows of `section` lie under the section's header,
// kept at the table's top; the header, or null when the table cannot show it so.
ui::View *pinOverRows(ui::TableView *table, int section)
{
    if (table->numberOfRowsInSection(section) == 0)
        return nullptr;
    const QRectF first = table->rectForRowAtIndexPath({section, 0});
    const qreal wanted = first.top() - table->contentInset().top();
    const qreal y = std::clamp(wanted, table->minimumContentOffset().y(), table->maximumContentOffset().y());
    table->setContentOffset(QPointF(table->contentOffset().x(), y));
    table->layoutIfNeeded();
    flush();
    ui::View *header = table->headerViewForSection(section);
    if (!header || !header->isVisible() || header->frame().height() <= 0)
        return nullptr;
    const bool pinned = header->frame().top() > table->rectForHeaderInSection(section).top() + 0.5;
    return pinned && !rowsUnder(table, section, header).isEmpty() ? header : nullptr;
}

// Scrolls `table` so that the header of `section` stands where the section starts, with
// no row under it; the header, or null.
ui::View *placeUnpinned(ui::TableView *table, int section)
{
    const qreal natural = table->rectForHeaderInSection(section).top() - table->contentInset().top();
    const qreal y = std::clamp(natural, table->minimumContentOffset().y(), table->maximumContentOffset().y());
    table->setContentOffset(QPointF(table->contentOffset().x(), y));
    table->layoutIfNeeded();
    flush();
    ui::View *header = table->headerViewForSection(section);
    if (!header || !header->isVisible() || !rowsUnder(table, section, header).isEmpty())
        return nullptr;
    return header;
}

// An item of a header, for a failure's text; its owner goes null if the table drops the
// header it lay in.
struct HeaderItem {
    QString name;
    QPointer<QWidget> owner;
    int tabIndex = -1; // an item of a tab bar
    bool chosen = false;
};

QList<HeaderItem> itemsOf(ui::View *header)
{
    QList<HeaderItem> items;
    for (ui::View *view : header->findChildren<ui::View *>()) {
        if (!hittests::shownAsPlaced(view))
            continue;
        if (auto *bar = qobject_cast<ui::TabBar *>(view)) {
            for (int i = 0; i < bar->count(); ++i)
                items.append({QStringLiteral("tab bar item %1").arg(i), bar, i, i == bar->selectedIndex()});
        } else if (auto *segment = qobject_cast<component::SegmentButton *>(view)) {
            const auto *bar = qobject_cast<const component::SegmentedBarView *>(segment->parentWidget());
            items.append({hittests::describe(segment), segment, -1, bar && bar->selectedIndex() == segment->tag()});
        } else if (auto *button = qobject_cast<ui::Button *>(view)) {
            items.append({hittests::describe(button), button, -1, button->isSelected()});
        }
    }
    if (items.isEmpty())
        items.append({hittests::describe(header), header, -1, false});
    // The one shown as chosen goes last, so the screen shows what it showed before.
    std::stable_partition(items.begin(), items.end(), [](const HeaderItem &item) { return !item.chosen; });
    return items;
}

// Where a finger takes `item` of `header` in the window: the middle of what of it lies
// inside the header and can be touched; none when the window's hit test gives that point
// to something outside the header.
std::optional<QPoint> fingerOn(QWidget *window, ui::View *header, const HeaderItem &item)
{
    if (!item.owner || !item.owner->isVisible())
        return std::nullopt;
    const auto *bar = item.tabIndex >= 0 ? qobject_cast<const ui::TabBar *>(item.owner.data()) : nullptr;
    QRectF area = bar ? bar->convertRect(bar->itemRect(item.tabIndex), window) : hittests::touchAreaInWindow(item.owner, window);
    area &= hittests::reachableArea(item.owner, window) & hittests::touchAreaInWindow(header, window);
    if (area.isEmpty())
        return std::nullopt;
    const QPoint point(int(std::floor(area.center().x())), int(std::floor(area.center().y())));
    QWidget *hit = viewAtWindowPoint(window, point);
    if (!hit || (hit != header && !header->isAncestorOf(hit)))
        return std::nullopt;
    return point;
}

// Each plain table's sections with a header, the table's offset put back after.
void checkTable(QWidget *window, ui::TableView *table, const std::function<void()> &settle, QStringList &out)
{
    const QPointF offset = table->contentOffset();
    const QPointer<ui::TableView> alive(table);
    for (int section = 0; alive && section < table->numberOfSections(); ++section) {
        if (table->rectForHeaderInSection(section).height() <= 0)
            continue;
        settle();
        ui::View *header = alive ? pinOverRows(table, section) : nullptr;
        if (!header)
            continue;
        const QList<HeaderItem> items = itemsOf(header);
        for (const HeaderItem &item : items) {
            if (!alive)
                break;
            settle();
            // The rows again under the header: the last tap may have reloaded them.
            header = pinOverRows(table, section);
            if (!header)
                break;
            const std::optional<QPoint> point = fingerOn(window, header, item);
            if (!point)
                continue;
            const QList<ui::IndexPath> under = rowsUnder(table, section, header);
            const Reaction pinned = tapAndWatch(window, table, *point);
            if (!alive)
                break;
            bool fault = pinned.selectedARow();
            if (!fault && !pinned.opened.isEmpty()) {
                // What the item itself opens, it opens with no rows under it too.
                settle();
                ui::View *unpinned = placeUnpinned(table, section);
                const std::optional<QPoint> alone = unpinned ? fingerOn(window, unpinned, item) : std::nullopt;
                fault = !alone || tapAndWatch(window, table, *alone).opened != pinned.opened;
            }
            if (fault) {
                QStringList rows;
                for (const ui::IndexPath &path : under)
                    rows.append(QString::number(path.row));
                out.append(QStringLiteral("%1, section %2's pinned header, %3 at %4 (rows %5 under it): %6")
                               .arg(hittests::describe(table))
                               .arg(section)
                               .arg(item.name, pointText(*point), rows.join(QLatin1Char(' ')), pinned.text()));
            }
        }
    }
    if (alive) {
        table->setContentOffset(QPointF(table->contentOffset().x(),
                                        std::clamp(offset.y(), table->minimumContentOffset().y(), table->maximumContentOffset().y())));
        flush();
    }
}

// The scroll view nearest above `widget` (itself included).
ui::ScrollView *scrollerOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto *scroll = qobject_cast<ui::ScrollView *>(w))
            return scroll;
    }
    return nullptr;
}

// The kinds of things a wheel goes over in a list, in the order they are tried.
enum class Kind { Row, Button, Label, LineEdit };

std::optional<Kind> kindOf(const QWidget *widget)
{
    if (qobject_cast<const ui::TableViewCell *>(widget) || qobject_cast<const ui::CollectionViewCell *>(widget))
        return Kind::Row;
    if (qobject_cast<const ui::Button *>(widget))
        return Kind::Button;
    if (qobject_cast<const ui::Label *>(widget))
        return Kind::Label;
    if (qobject_cast<const QLineEdit *>(widget))
        return Kind::LineEdit;
    return std::nullopt;
}

// A point over `widget` where a wheel reaches `scroll` first: inside what of it can be
// touched, and no other scroll view between what lies there and `scroll`.
std::optional<QPoint> wheelPointOver(QWidget *window, ui::ScrollView *scroll, QWidget *widget)
{
    const QRectF area = hittests::touchAreaInWindow(widget, window) & hittests::reachableArea(widget, window);
    if (area.width() < 1 || area.height() < 1)
        return std::nullopt;
    const QPoint point(int(std::floor(area.center().x())), int(std::floor(area.center().y())));
    QWidget *hit = hittests::deepestAt(window, point, window);
    if (!hit || (hit != widget && !widget->isAncestorOf(hit) && !hit->isAncestorOf(widget)))
        return std::nullopt;
    return scrollerOf(hit) == scroll ? std::optional<QPoint>(point) : std::nullopt;
}

void checkScroller(QWidget *window, ui::ScrollView *scroll, QStringList &out)
{
    // Room to move: a list that only bounces (its content shorter than itself) has none.
    const QPointF room = scroll->maximumContentOffset() - scroll->minimumContentOffset();
    const bool vertical = room.y() >= 1;
    if (!scroll->isScrollEnabled() || (!vertical && room.x() < 1))
        return;
    const QPointF start = scroll->contentOffset();
    // Towards the end unless it is there: a list opens at its start.
    const qreal at = vertical ? start.y() : start.x();
    const qreal end = vertical ? scroll->maximumContentOffset().y() : scroll->maximumContentOffset().x();
    const int notches = at < end - 1 ? -1 : 1;
    // In the order a reader meets them on the window, not that of the children (which
    // follows the history of reused cells), so each run tries the same ones.
    QList<QWidget *> candidates = scroll->findChildren<QWidget *>();
    const auto place = [window](const QWidget *w) { return hittests::touchAreaInWindow(w, window).topLeft(); };
    std::stable_sort(candidates.begin(), candidates.end(), [&](const QWidget *a, const QWidget *b) {
        const QPointF pa = place(a);
        const QPointF pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QList<Kind> tried;
    for (QWidget *widget : std::as_const(candidates)) {
        const std::optional<Kind> kind = kindOf(widget);
        if (!kind || tried.contains(*kind) || !hittests::shownAsPlaced(widget))
            continue;
        const std::optional<QPoint> point = wheelPointOver(window, scroll, widget);
        if (!point)
            continue;
        tried.append(*kind);
        const QString name = hittests::describe(widget) + (widget->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        // A list that moves only across takes the wheel turned sideways: a vertical one
        // goes on to what is around it.
        if (vertical)
            wheelAt(window, *point, notches);
        else
            sidewaysWheelAt(window, *point, notches);
        flush();
        const QPointer<ui::ScrollView> alive(scroll);
        if (!alive)
            return;
        if (scroll->contentOffset() == start)
            out.append(QStringLiteral("%1 stays at %2,%3 for the wheel over %4 at %5")
                           .arg(hittests::describe(scroll))
                           .arg(start.x()).arg(start.y())
                           .arg(name, pointText(*point)));
        scroll->setContentOffset(start);
        flush();
    }
}

} // namespace

QStringList pinnedHeaderTapsReachingRows(QWidget *root, const std::function<void()> &settle)
{
    QStringList out;
    QWidget *window = root->window();
    QList<QPointer<ui::TableView>> tables;
    for (ui::TableView *table : root->findChildren<ui::TableView *>()) {
        if (table->style() == ui::TableView::Style::Plain && hittests::shownAsPlaced(table))
            tables.append(table);
    }
    for (const QPointer<ui::TableView> &table : std::as_const(tables)) {
        if (table && table->isVisible())
            checkTable(window, table, settle, out);
    }
    return out;
}

QStringList wheelsNotMovingTheirLists(QWidget *root)
{
    QStringList out;
    QWidget *window = root->window();
    QList<QPointer<ui::ScrollView>> scrollers;
    for (ui::ScrollView *scroll : root->findChildren<ui::ScrollView *>()) {
        if (hittests::shownAsPlaced(scroll))
            scrollers.append(scroll);
    }
    for (const QPointer<ui::ScrollView> &scroll : std::as_const(scrollers)) {
        if (scroll && scroll->isVisible())
            checkScroller(window, scroll, out);
    }
    return out;
}

} // namespace qmtest

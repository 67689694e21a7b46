#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

namespace headlines {

// Which headline each of the article pager's page views shows. The pager has at most
// three page views for any number of headlines; they stand at page positions (x / width)
// and are moved along as the user pages, two pages ahead or behind being recycled into
// the page next to the new current one. A view standing past the last headline shows
// nothing.
class ArticlePagerWindow {
public:
    static constexpr int kMaxViews = 3;

    // A view moved to another page, which it now shows.
    struct Move {
        int view = 0;
        qint64 page = 0;
        friend bool operator==(const Move &, const Move &) = default;
    };

    // The first pages for `count` headlines opened at `curIndex` (brought into the list).
    ArticlePagerWindow(qint64 count, qint64 curIndex);

    [[nodiscard]] qint64 count() const { return _count; }
    // The headline now on screen.
    [[nodiscard]] qint64 currentPage() const { return _current; }
    // The page position of each view, in the order of their tags.
    [[nodiscard]] const QList<qint64> &pages() const { return _pages; }
    // Whether the view stands on a headline (and not past the last one).
    [[nodiscard]] bool showsHeadline(int view) const;

    // The page nearest an offset of the paging view whose pages are `width` wide.
    [[nodiscard]] static qint64 nearestPage(qreal offset, qreal width);
    // The paging view shows page `page` most: the view to move, if any, and the new
    // current page.
    std::optional<Move> pageTo(qint64 page);

private:
    qint64 _count = 0;
    qint64 _current = 0;
    QList<qint64> _pages;
};

} // namespace headlines

/*
 * Implements the shared edit-list screen. viewDidLoad takes the subclass's snapshot and builds the
 * delete bar. bindRow forwards a cell's pick and set-top taps, and updateFootView redraws the bar
 * from pickedCount. setTopTaken decides whether a set-top counts. Requests live in _requests and
 * the bar's tap in _disposables, so both end with the screen.
 */
#include "Classes/WatchList/EditListScreen.h"

#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/WatchList/StockEditCell.h"
#include "Classes/WatchList/StockSearchRequests.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"

#include <QDebug>

#include <memory>

namespace watchlist {

namespace {

const QColor kFootGrey(68, 68, 68);
const QColor kFootBlue(90, 150, 255);
const QColor kGreyText(160, 160, 160);
constexpr qreal kFootFontSize = 20;
constexpr qreal kFootGap = 10;
constexpr qreal kFootLabelWidth = 200;
constexpr qreal kHeaderFontSize = 15;
constexpr qreal kHeaderNameLeft = 55;
constexpr qreal kHeaderRightMargin = 10;

QString footText(qsizetype count)
{
    return QStringLiteral("删除(%1)").arg(count);
}

// The bar over the list: "名称代码" on the left, "置顶" on the right; made anew for each request.
ui::View *makeListHeader()
{
    const qreal w = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(0, 0, w, EditListScreen::kHeaderHeight);
    header->setBackgroundColor(kFootGrey);
    const QFont font = ui::Font::systemFontOfSize(kHeaderFontSize);
    auto *name = new ui::Label(header);
    name->setFont(font);
    name->setTextColor(kGreyText);
    name->setText(QStringLiteral("名称代码"));
    name->setFrame(kHeaderNameLeft, 0, w / 2, EditListScreen::kHeaderHeight);
    auto *top = new ui::Label(header);
    top->setFont(font);
    top->setTextColor(kGreyText);
    top->setText(QStringLiteral("置顶"));
    top->setTextAlignment(Qt::AlignRight);
    // The right label ends kHeaderRightMargin short of the edge: on a 375-point screen it spans
    // 187.5 to 365.
    top->setFrame(w / 2, 0, w / 2 - kHeaderRightMargin, EditListScreen::kHeaderHeight);
    return header;
}

} // namespace

EditListScreen::EditListScreen(const QString &title, FootLook look, QObject *parent)
    : core::baseui::BaseListScreen(parent)
    , _title(title)
    , _look(std::move(look))
{
}

EditListScreen::~EditListScreen() = default;

void EditListScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(_title);
    setBackNavigationItem();
    takeSnapshot();
    // Rows are not selectable; picking goes through each cell's own pick button, bound in bindRow.
    tableView()->setAllowsSelection(false);
    addFootView();
}

void EditListScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    // The list stops kFootHeight above the bottom so the delete bar stays uncovered. The bar
    // follows the view's height on each layout.
    tableView()->setFrame(0, 0, bounds.width(), bounds.height() - kFootHeight);
    if (_footView)
        _footView->setFrame(0, bounds.height() - kFootHeight, ui::Screen::width(), kFootHeight);
}

void EditListScreen::addFootView()
{
    const qreal screenWidth = ui::Screen::width();
    _footView = new ui::View(view());
    _footView->setFrame(0, view()->bounds().height() - kFootHeight, screenWidth, kFootHeight);
    // This background holds only until updateFootView first runs, which sets grey or blue from the
    // count.
    _footView->setBackgroundColor(_look.firstBackground.value_or(kFootGrey));
    _footIcon = new ui::ImageView(_footView);
    _footIcon->setTag(kFootImageTag);
    _footIcon->setImage(ui::Image::named(QStringLiteral("delete_u.png")));
    _footLabel = new ui::Label(_footView);
    _footLabel->setTag(kFootLabelTag);
    _footLabel->setFont(ui::Font::systemFontOfSize(kFootFontSize));
    _footLabel->setTextColor(kGreyText);
    _footLabel->setText(footText(0));
    placeFootGroup();
    // The button is added last and spans the whole bar, so it lies above icon and label and takes
    // every tap on the bar.
    _footButton = new ui::Button(_footView);
    _footButton->setFrame(0, 0, screenWidth, kFootHeight);
    _disposables.add(_footButton->clicks().subscribe([this](reactive::Unit) { deleteSelected(); }));
}

void EditListScreen::updateFootView()
{
    // Before addFootView, or once any of its views is deleted and its QPointer is null, nothing is
    // redrawn.
    if (!_footView || !_footLabel || !_footIcon)
        return;
    const qsizetype count = pickedCount();
    const bool picked = count > 0;
    _footView->setBackgroundColor(picked ? kFootBlue : kFootGrey);
    _footLabel->setText(footText(count));
    _footLabel->setTextColor(picked ? QColor(Qt::white) : kGreyText);
    _footIcon->setImage(ui::Image::named(picked ? QStringLiteral("delete_s.png") : QStringLiteral("delete_u.png")));
    if (_look.recentresForEachCount)
        placeFootGroup();
}

void EditListScreen::placeFootGroup()
{
    const qreal textWidth = ui::Label::widthOfText(_footLabel->text(), _footLabel->font());
    const QSizeF iconSize = _footIcon->image().size();
    // Icon, gap and text are centred as one group. On a 375-point screen with 60-point text and a
    // 20-point icon, iconX = 187.5 − 45 = 142.5 and the label starts at 172.5.
    const qreal iconX = ui::Screen::width() / 2 - (textWidth + iconSize.width() + kFootGap) / 2;
    _footIcon->setFrame(iconX, (kFootHeight - iconSize.height()) / 2, iconSize.width(), iconSize.height());
    _footLabel->setFrame(iconX + iconSize.width() + kFootGap, 0, kFootLabelWidth, kFootHeight);
}

void EditListScreen::bindRow(StockEditCell *cell, std::function<void(bool)> onPick, std::function<void()> onSetTop)
{
    cell->setBackgroundColor(Qt::black);
    // The subscriptions go into the cell's reuseDisposables, not this screen's bag, and guard ties
    // each callback to this screen.
    cell->reuseDisposables() += cell->selectSignal().subscribe(
        reactive::guard(this, [onPick = std::move(onPick)](ui::Button *button) {
            // The button state is read after the cell flipped it, so true means the row is now
            // picked. A null sender is ignored.
            if (button)
                onPick(button->isSelected());
        }));
    cell->reuseDisposables() += cell->settopSignal().subscribe(
        reactive::guard(this, [onSetTop = std::move(onSetTop)](ui::Button *) { onSetTop(); }));
}

void EditListScreen::rowsRemoved()
{
    tableView()->reloadData();
    updateFootView();
}

bool EditListScreen::isLoggedIn()
{
    return !core::storage::SettingsStore::getLoginToken().isEmpty();
}

bool EditListScreen::setTopTaken(const reactive::Signal<QJsonObject> &request)
{
    // A shared flag lets the reply callback report a refusal back here. Logged out, the local
    // table answers inside subscribe(), so the flag is already set when read below. Logged in, the
    // reply comes later and cannot refuse.
    const auto refused = std::make_shared<bool>(false);
    const bool local = !isLoggedIn();
    _requests.add(request.subscribe(
        [refused, local](const QJsonObject &reply) {
            // Only a logged-out reply that is not ok refuses. Any logged-in reply is logged as
            // success, and errors are ignored.
            if (local && !StockSearchRequests::isOk(reply)) {
                *refused = true;
                return;
            }
            qInfo().noquote() << QStringLiteral("置顶成功！");
        },
        [](const reactive::Error &) {}));
    if (*refused)
        showWriteFailed(view());
    return !*refused;
}

qreal EditListScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    // Every edit row has the cell's fixed height.
    return StockEditCell::kRowHeight;
}

qreal EditListScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

ui::View *EditListScreen::viewForHeaderInSection(ui::TableView *, int)
{
    return makeListHeader();
}

} // namespace watchlist

/*
 * Shows the share capital and shareholder page as one cell: a fixed capital section of five fact
 * rows, then a shareholder-count list and a top-ten holder list, both made on first use. Most
 * inputs arrive as raw JSON objects, read through firstElement, lastPeriod and text. Each
 * configure method fills its labels, rebuilds its rows and sets its section height.
 * layoutBackViewFrame then puts the count section under the capital section and the top-ten
 * section under the counts, so both end up placed whichever order the configure calls come in.
 */
#include "Classes/StockDetail/F10ShareholderCell.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/BaseUI/StringHeight.h"
#include "Classes/StockDetail/F10Style.h"
#include "Classes/StockDetail/F10Text.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <QJsonArray>

namespace stockdetail {

namespace {

constexpr qreal kCapitalRow = 18;
constexpr qreal kCapitalCaptionWidth = 100;
constexpr qreal kCountRowHeight = 14;
constexpr qreal kLastRowBelow = 20;
constexpr qreal kTopTenBelow = 8;
constexpr qreal kHeaderRightInset = 8;
// Title and column headers alone.
constexpr qreal kEmptyCountsHeight = 50;
constexpr qreal kEmptyTopTenHeight = 58;

const QString kTopTenTitle = QStringLiteral("十大股东");

QJsonObject firstElement(const std::optional<QList<QJsonObject>> &list)
{
    // An absent or empty list gives an empty object, so every later lookup yields empty text.
    return list && !list->isEmpty() ? list->first() : QJsonObject();
}

// The entries of the last period of element 0's "Data".
QJsonObject lastPeriod(const std::optional<QList<QJsonObject>> &list)
{
    const QJsonArray periods = firstElement(list).value(QStringLiteral("Data")).toArray();
    // A missing or empty "Data" array gives an empty object.
    return periods.isEmpty() ? QJsonObject() : periods.last().toObject();
}

QString text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // Numbers become text with up to 15 significant digits, e.g. 1234567.5 gives "1234567.5".
    // Strings pass through unchanged, and a missing key or any other type gives an empty string.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace

F10ShareholderCell::F10ShareholderCell(QWidget *parent)
    : core::baseui::BaseListCell(QString::fromLatin1(kReuseIdentifier), parent)
{
    const qreal w = ui::Screen::width();
    gbgdView = new ui::View(this);
    gbgdView->setFrame(0, 0, w, kCapitalHeight);
    f10::style::addSectionTitle(gbgdView, 0, w, QStringLiteral("股本股东"));
    const QStringList captions = {QStringLiteral("总股本"), QStringLiteral("流通股份"), QStringLiteral("实际控制人"),
                                  QStringLiteral("控股股东"), QStringLiteral("持股比例")};
    // Pointers to the five value members, in caption order, so the loop can store each value label
    // into its member.
    ui::Label **outlets[] = {&zgb, &ltgf, &sjkzr, &kggd, &cgbl};
    for (int i = 0; i < captions.size(); ++i) {
        // Rows are 18 apart under the title; values start 100 to the right of the margin.
        const qreal top = f10::style::kTitleHeight + kCapitalRow * i;
        ui::Label *caption = makeLabel(gbgdView, f10::style::kRowFontSize, f10::style::kGrey160, Qt::AlignLeft);
        caption->setText(captions[i]);
        caption->setFrame(f10::style::kMargin, top, kCapitalCaptionWidth, kCapitalRow);
        ui::Label *value = makeLabel(gbgdView, f10::style::kRowFontSize, f10::kWhite, Qt::AlignLeft);
        value->setFrame(f10::style::kMargin + kCapitalCaptionWidth, top,
                        w - kCapitalCaptionWidth - 2 * f10::style::kMargin,
                        kCapitalRow);
        *outlets[i] = value;
    }
}

ui::Label *F10ShareholderCell::makeLabel(ui::View *section, int size, const QColor &color, Qt::Alignment alignment)
{
    ui::Label *label = createLabelWithFont(ui::Font::systemFontOfSize(size), color, alignment);
    section->addSubview(label);
    return label;
}

void F10ShareholderCell::clear(QList<ui::Label *> &labels)
{
    for (ui::Label *label : std::as_const(labels))
        label->removeFromSuperview();
    labels.clear();
}

QString F10ShareholderCell::capitalStr(const QString &value)
{
    return f10::shareCount(value);
}

QString F10ShareholderCell::capitalStr2(const QString &value)
{
    return f10::holdingChange(value);
}

QString F10ShareholderCell::addBFBstr(const QString &value)
{
    return f10::percent(value);
}

void F10ShareholderCell::configureCell(const std::optional<QList<QJsonObject>> &list)
{
    const QJsonObject latest = lastPeriod(list);
    // Both counts come from the same last period, so an empty list clears both of them.
    zgb->setText(capitalStr(text(latest, QStringLiteral("Zgb"))));
    ltgf->setText(capitalStr(text(latest, QStringLiteral("Ltgf"))));
}

void F10ShareholderCell::configureSJKZRCell(const std::optional<QList<QJsonObject>> &list)
{
    // The controller is the "mc" of the first element itself, not of any period.
    sjkzr->setText(text(firstElement(list), QStringLiteral("mc")));
}

void F10ShareholderCell::configureCGBLCell(const std::optional<QList<QJsonObject>> &list)
{
    clear(_arrsdgdModels);
    const QJsonObject period = lastPeriod(list);
    const QJsonArray holders = period.value(QStringLiteral("Data")).toArray();
    // The first holder of the latest period fills the controlling-shareholder name and its stake;
    // with no holders both are cleared.
    const QJsonObject first = holders.isEmpty() ? QJsonObject() : holders.first().toObject();
    kggd->setText(text(first, QStringLiteral("Gdmc")));
    cgbl->setText(addBFBstr(text(first, QStringLiteral("Zzgs"))));
    // The top-ten section is made only once, on the first call.
    if (!_annalsView)
        addannalsView();

    const QString date = f10::reportDate(text(period, QStringLiteral("date")));
    // The date is added after a space only when formatting gives non-empty text.
    _annalsTitle->setText(QStringLiteral("     ") + kTopTenTitle + (date.isEmpty() ? QString() : QStringLiteral(" ") + date));

    const qreal w = ui::Screen::width();
    qreal top = kTopTenFirstRow;
    qreal bottom = kEmptyTopTenHeight;
    const qsizetype rows = std::min<qsizetype>(holders.size(), kMostHolders);
    for (qsizetype i = 0; i < rows; ++i) {
        const QJsonObject holder = holders[i].toObject();
        const QString name = text(holder, QStringLiteral("Gdmc"));
        // Each row is as tall as the holder name wrapped in half the screen width, so a long name
        // pushes the later rows down.
        const qreal h = core::baseui::heightForString(name, f10::style::kRowFontSize, float(w / 2));
        ui::Label *nameLabel = makeLabel(_annalsView, f10::style::kRowFontSize, f10::style::kGrey160, Qt::AlignLeft);
        nameLabel->setTag(10);
        nameLabel->setNumberOfLines(0);
        nameLabel->setText(name);
        nameLabel->setFrame(f10::style::kMargin, top, w / 2, h);
        ui::Label *stake = makeLabel(_annalsView, f10::style::kRowFontSize, f10::kWhite, Qt::AlignHCenter);
        stake->setText(addBFBstr(text(holder, QStringLiteral("Zzgs"))));
        stake->setFrame(w / 2, top, w / 4, h);
        ui::Label *change = makeLabel(_annalsView, f10::style::kRowFontSize, f10::kWhite, Qt::AlignHCenter);
        change->setText(capitalStr2(text(holder, QStringLiteral("Zjqk"))));
        change->setFrame(w * 3 / 4, top, w / 4 - f10::style::kMargin, h);
        _arrsdgdModels << nameLabel << stake << change;
        // bottom tracks the last row's lower edge; the next row starts kTopTenRowGap below it.
        bottom = top + h;
        top = bottom + kTopTenRowGap;
    }
    // The height is the last row's bottom plus 8, or 58 (title and headers alone) when there are
    // no holders.
    _annalsViewHeight = rows > 0 ? bottom + kTopTenBelow : kEmptyTopTenHeight;
    layoutBackViewFrame();
}

void F10ShareholderCell::configureGDHSCell(const std::optional<QList<F10HolderCountListRecord>> &list)
{
    clear(_arrgdhsLabels);
    if (!_shareholderNumberView)
        addshareholderNumberView();
    // Only the first element's dates are used, trimmed to the last kMostCountDates of them.
    QList<F10HolderCountRecord> dates = list && !list->isEmpty() ? list->first().Data
                                                                       : QList<F10HolderCountRecord>();
    if (dates.size() > kMostCountDates)
        dates = dates.mid(dates.size() - kMostCountDates);
    const qreal quarter = ui::Screen::width() / 4;
    // Without rows the section keeps its title and headers, as the row height counts it.
    _shareholderHeight = kEmptyCountsHeight;
    for (qsizetype e = 0; e < dates.size(); ++e) {
        const F10HolderCountRecord &row = dates[e];
        const qreal y = kHolderRowTop + kHolderRowStep * qreal(e);
        const QString texts[] = {f10::reportDate(row.date), row.Gdzhs,
                                 QString::asprintf("%.2f", double(core::baseui::floatValueOfText(row.Hbbh))), row.Rjcg};
        for (int column = 0; column < 4; ++column) {
            ui::Label *label =
                makeLabel(_shareholderNumberView, f10::style::kRowFontSize, f10::kWhite, Qt::AlignHCenter);
            label->setText(texts[column]);
            label->setFrame(quarter * column, y, quarter, kCountRowHeight);
            if (column == 0)
                label->setTag(10);
            _arrgdhsLabels.append(label);
        }
        // The height ends 20 below the top of the last row.
        _shareholderHeight = y + kLastRowBelow;
    }
    layoutBackViewFrame();
}

void F10ShareholderCell::addshareholderNumberView()
{
    const qreal w = ui::Screen::width();
    _shareholderNumberView = new ui::View(this);
    _shareholderNumberView->setBackgroundColor(f10::style::kGrey40);
    f10::style::addSectionTitle(_shareholderNumberView, 0, w, QStringLiteral("股东户数"));
    // Column headers start at the margin, a quarter, a half and three quarters of the width; the
    // last one is inset 8 from the right edge.
    f10::style::addColumnHeader(_shareholderNumberView, QStringLiteral("变动日期"), f10::style::kMargin, w / 2,
                                Qt::AlignLeft);
    f10::style::addColumnHeader(_shareholderNumberView, QStringLiteral("股东户数"), w / 4, w / 4, Qt::AlignHCenter);
    f10::style::addColumnHeader(_shareholderNumberView, QStringLiteral("环比(%)"), w / 2, w / 4, Qt::AlignHCenter);
    f10::style::addColumnHeader(_shareholderNumberView, QStringLiteral("人均持股"), w * 3 / 4,
                                w / 4 - kHeaderRightInset, Qt::AlignHCenter);
    // Placing the new section at once uses whatever _shareholderHeight holds at that moment.
    layoutBackViewFrame();
}

void F10ShareholderCell::addannalsView()
{
    const qreal w = ui::Screen::width();
    _annalsView = new ui::View(this);
    _annalsView->setBackgroundColor(f10::style::kBlack);
    // The title label is kept so that configureCGBLCell can add the report date to it.
    _annalsTitle = f10::style::addSectionTitle(_annalsView, 0, w, kTopTenTitle);
    f10::style::addColumnHeader(_annalsView, QStringLiteral("股东名称"), f10::style::kMargin, w / 2, Qt::AlignLeft);
    f10::style::addColumnHeader(_annalsView, QStringLiteral("占比(%)"), w / 2, w / 4, Qt::AlignHCenter);
    f10::style::addColumnHeader(_annalsView, QStringLiteral("增减"), w * 3 / 4, w / 4 - kHeaderRightInset,
                                Qt::AlignHCenter);
    layoutBackViewFrame();
}

void F10ShareholderCell::layoutBackViewFrame()
{
    const qreal w = ui::Screen::width();
    // The capital section's own height is the offset, so the two lists follow it whatever its
    // fixed height is.
    const qreal g = gbgdView->frame().height();
    if (_shareholderNumberView)
        _shareholderNumberView->setFrame(0, g, w, _shareholderHeight);
    // The top-ten section starts below _shareholderHeight even when the count section has not been
    // made yet.
    if (_annalsView)
        _annalsView->setFrame(0, g + _shareholderHeight, w, _annalsViewHeight);
}

} // namespace stockdetail

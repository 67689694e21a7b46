/*
 * Shows the company profile page as one cell of four stacked sections: the fixed facts, the main
 * business with its revenue lines, the dividend plans and the managers. The constructor builds the
 * static captions and headers. Each configure method removes the row labels it made before, makes
 * new ones from its records, updates that section's height (_zyyw, _fhkg or _gsgg) and calls
 * layoutBackView, which stacks the sections by those heights. The main-business height depends on
 * mainBusinessLabel's text, which configureCell sets, so that height is recomputed there and again
 * after the revenue lines change.
 */
#include "Classes/StockDetail/F10ProfileCell.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/BaseUI/StringHeight.h"
#include "Classes/StockDetail/F10Style.h"
#include "Classes/StockDetail/F10Text.h"
#include "Platform/Services/ExternalBrowser.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGesture.h"

#include <QLoggingCategory>

namespace stockdetail {

Q_LOGGING_CATEGORY(lcIntroduction, "qm.stockdetail.f10")

namespace {

constexpr qreal kFactRow = 24;
constexpr qreal kFactCaptionWidth = 90;
constexpr qreal kRowHeight = 14;
constexpr qreal kScopeLeft = 8;
constexpr qreal kScopeTop = 35;
constexpr qreal kScopeGap = 5;
constexpr qreal kRowGap = 3;
constexpr qreal kBusinessExtra = 90;
constexpr int kFacts = 9;
constexpr int kMostPlans = 4;
constexpr int kMostManagers = 5;

} // namespace

F10ProfileCell::F10ProfileCell(QWidget *parent)
    : core::baseui::BaseListCell(QString::fromLatin1(kReuseIdentifier), parent)
{
    const qreal w = ui::Screen::width();
    // The sections belong to the cell itself, not its content view.
    introductionView = new ui::View(this);
    constituteView = new ui::View(this);
    partView = new ui::View(this);
    manageView = new ui::View(this);
    buildIntroduction(w);

    f10::style::addSectionTitle(constituteView, 0, w, QStringLiteral("主营构成"));
    mainBusinessLabel = new ui::Label(constituteView);
    mainBusinessLabel->setFont(ui::Font::systemFontOfSize(f10::style::kRowFontSize));
    mainBusinessLabel->setTextColor(f10::kWhite);
    mainBusinessLabel->setNumberOfLines(0);
    chanPinName = new ui::Label(constituteView);
    chanPinName->setFont(ui::Font::systemFontOfSize(f10::style::kHeaderFontSize));
    chanPinName->setTextColor(f10::style::kGrey160);
    chanPinName->setText(QStringLiteral("行业/产品"));
    incomeLabel = new ui::Label(constituteView);
    incomeLabel->setFont(ui::Font::systemFontOfSize(f10::style::kHeaderFontSize));
    incomeLabel->setTextColor(f10::style::kGrey160);
    incomeLabel->setText(QStringLiteral("主营收入(占比)"));

    buildListSection(partView, QStringLiteral("分红扩股"),
                     {QStringLiteral("分红年度"), QStringLiteral("分红方案"), QStringLiteral("股权登记日"),
                      QStringLiteral("除权除息日")},
                     w);
    buildListSection(manageView, QStringLiteral("公司高管"),
                     {QStringLiteral("姓名"), QStringLiteral("职务"), QStringLiteral("持股数"), QStringLiteral("薪酬")},
                     w);

    // webLabel is set only by buildIntroduction (tag 9), so the facts must be built before the tap
    // gesture is attached here.
    webLabel->setUserInteractionEnabled(true);
    auto *tap = new ui::TapGesture(webLabel);
    _disposables += tap->actions().subscribe([this](ui::GestureRecognizer *) { openWebsite(); });
    // Gives the main-business section its first height, with no text and no lines (90 plus the
    // height of the empty text), and lays out all four sections.
    updateMainBusinessHeight();
}

void F10ProfileCell::buildIntroduction(qreal width)
{
    f10::style::addSectionTitle(introductionView, 0, width, QStringLiteral("公司概况"));
    const QStringList captions = {QStringLiteral("公司名称"), QStringLiteral("董事长"), QStringLiteral("董秘"),
                                  QStringLiteral("董秘邮箱"), QStringLiteral("注册地址"), QStringLiteral("上市日期"),
                                  QStringLiteral("所属行业"), QStringLiteral("电话"), QStringLiteral("公司网址")};
    for (int tag = 1; tag <= kFacts; ++tag) {
        // Rows are 24 high under the section title: fact 1 sits at kTitleHeight and fact 9 at
        // kTitleHeight + 192.
        const qreal top = f10::style::kTitleHeight + kFactRow * (tag - 1);
        auto *caption = new ui::Label(introductionView);
        caption->setFont(ui::Font::systemFontOfSize(f10::style::kRowFontSize));
        caption->setTextColor(f10::style::kGrey160);
        caption->setText(captions[tag - 1]);
        caption->setFrame(f10::style::kMargin, top, kFactCaptionWidth, kFactRow);
        auto *value = new ui::Label(introductionView);
        value->setFont(ui::Font::systemFontOfSize(f10::style::kRowFontSize));
        // Tag 9, the website, gets the accent colour and is kept as webLabel so that a tap can
        // open it.
        value->setTextColor(tag == kWebLabelTag ? f10::style::kAccent : f10::kWhite);
        value->setTag(tag);
        value->setFrame(f10::style::kMargin + kFactCaptionWidth, top,
                        width - kFactCaptionWidth - 2 * f10::style::kMargin,
                        kFactRow);
        if (tag == kWebLabelTag)
            webLabel = value;
    }
    introductionView->setBackgroundColor(f10::style::kGrey40);
}

void F10ProfileCell::buildListSection(ui::View *section, const QString &title, const QStringList &headers,
                                           qreal width)
{
    f10::style::addSectionTitle(section, 0, width, title);
    // The first header starts at the margin; the other three start at one, two and three quarters
    // of the width, e.g. 80, 160 and 240 on a width of 320.
    const qreal quarter = width / 4;
    f10::style::addColumnHeader(section, headers[0], f10::style::kMargin, quarter, Qt::AlignLeft);
    for (int i = 1; i < 4; ++i)
        f10::style::addColumnHeader(section, headers[i], quarter * i, quarter, Qt::AlignHCenter);
}

ui::Label *F10ProfileCell::rowLabel(ui::View *section, Qt::Alignment alignment, const QColor &color)
{
    ui::Label *label = createLabelWithFont(ui::Font::systemFontOfSize(f10::style::kRowFontSize), color, alignment);
    section->addSubview(label);
    return label;
}

void F10ProfileCell::clear(QList<ui::Label *> &labels)
{
    // Each earlier row label is taken off its section and the list is emptied, so a repeated
    // configuration does not stack rows on top of old ones.
    for (ui::Label *label : std::as_const(labels))
        label->removeFromSuperview();
    labels.clear();
}

QString F10ProfileCell::capitalStr(const QString &value, const QString &rightStr)
{
    return f10::tenThousandsAmount(value, rightStr);
}

QString F10ProfileCell::fhkgDateStr(const QString &date)
{
    return f10::planPeriod(date);
}

void F10ProfileCell::configureCell(const std::optional<QList<F10CompanyProfileRecord>> &list)
{
    // Only the first profile counts. With no list or an empty one every fact becomes empty text,
    // and the listing date is formatted only when a profile exists.
    _bassModel = list && !list->isEmpty() ? std::optional(list->first()) : std::nullopt;
    const F10CompanyProfileRecord profile = _bassModel.value_or(F10CompanyProfileRecord());
    const QString texts[kFacts] = {profile.gsmc, profile.dsz, profile.dm, profile.dmdzyx, profile.zcdz,
                                   _bassModel ? f10::reportDate(profile.ssrq) : QString(),
                                   profile.sshy, profile.dh, profile.gswz};
    // Values are found by tags 1 to 9, in the same order as the captions built in
    // buildIntroduction.
    for (int tag = 1; tag <= kFacts; ++tag) {
        if (auto *label = qobject_cast<ui::Label *>(introductionView->viewWithTag(tag)))
            label->setText(texts[tag - 1]);
    }
    mainBusinessLabel->setText(profile.zyfw);
    // The scope text changes this section's height, so the sections are measured and laid out
    // again.
    updateMainBusinessHeight();
}

void F10ProfileCell::configureBusinessMixCell(const std::optional<QList<F10BusinessMixListRecord>> &list)
{
    clear(_businessLineLabels);
    // Only the line set of the last Data entry of the last element is shown. Rows are appended as
    // name, revenue pairs, which layoutBackView reads two at a time.
    if (list && !list->isEmpty() && !list->last().Data.isEmpty()) {
        const QList<F10BusinessLineRecord> lines = list->last().Data.last().data;
        for (const F10BusinessLineRecord &line : lines) {
            ui::Label *name = rowLabel(constituteView, Qt::AlignLeft, f10::style::kGrey160);
            name->setText(line.hy);
            ui::Label *revenue = rowLabel(constituteView, Qt::AlignLeft, f10::style::kGrey160);
            // Revenue is followed by its share to one decimal: a share that floatValueOfText reads
            // as 42.37 shows as (42.4%).
            revenue->setText(QStringLiteral("%1(%2%)")
                                 .arg(capitalStr(line.zysr, QString()),
                                      QString::asprintf("%.1f", double(core::baseui::floatValueOfText(line.zysrzb)))));
            _businessLineLabels << name << revenue;
        }
    }
    updateMainBusinessHeight();
}

void F10ProfileCell::updateMainBusinessHeight()
{
    const qsizetype lines = _businessLineLabels.size() / 2;
    const float scope = core::baseui::heightForString(mainBusinessLabel->text(), f10::style::kRowFontSize, float(ui::Screen::width()));
    // Three revenue lines and a 40-high scope give 3*17 + 40 + 90 = 181; the 17 matches the
    // 14-high row plus the gap of 3 used in layoutBackView.
    _zyyw = kBusinessStep * double(lines) + double(scope) + kBusinessExtra;
    qCDebug(lcIntroduction, "%f,%lu,%f", _zyyw, static_cast<unsigned long>(lines), double(scope));
    layoutBackView();
}

void F10ProfileCell::configurefhkgCell(const std::optional<QList<F10DividendListRecord>> &list)
{
    // Resetting _fhkgLabel makes the first amount line start at kListTop, and the height goes back
    // to the empty 60.
    _fhkgLabel = nullptr;
    clear(_dividendNameLabels);
    _fhkg = kListTop;
    QList<F10DividendRecord> plans = list && !list->isEmpty() ? list->first().Data
                                                                       : QList<F10DividendRecord>();
    // Keeps only the last four plans, e.g. plans 3 to 6 of six.
    if (plans.size() > kMostPlans)
        plans = plans.mid(plans.size() - kMostPlans);
    const qreal quarter = ui::Screen::width() / 4;
    for (const F10DividendRecord &plan : std::as_const(plans)) {
        QStringList amounts;
        const std::pair<const QString *, const char16_t *> kinds[] = {
            {&plan.Mgsg, u"10送%1"}, {&plan.Mgzz, u"10转%1"}, {&plan.Mgp, u"10配%1"}, {&plan.Mgfh, u"10派%1"}};
        // Each non-null share field gives one line, e.g. Mgsg "3" and Mgfh "1.5" give "10送3" and
        // "10派1.5"; a plan with none of them shows "--".
        for (const auto &[field, pattern] : kinds) {
            if (!field->isNull())
                amounts.append(QString::fromUtf16(pattern).arg(*field));
        }
        if (amounts.isEmpty())
            amounts.append(QStringLiteral("--"));
        ui::Label *period = rowLabel(partView, Qt::AlignLeft, f10::kWhite);
        period->setText(fhkgDateStr(plan.Date));
        _dividendNameLabels.append(period);
        qreal lineTop = -1;
        for (const QString &amount : std::as_const(amounts)) {
            ui::Label *label = rowLabel(partView, Qt::AlignHCenter, f10::kWhite);
            label->setText(amount);
            // The amount lines of all plans stack 19 apart, each one below the previous label,
            // even across plan boundaries.
            const qreal y = _fhkgLabel ? _fhkgLabel->frame().y() + kLineStep : kListTop;
            label->setFrame(quarter, y, quarter, kRowHeight);
            if (lineTop < 0)
                lineTop = y;
            _fhkgLabel = label;
            _dividendNameLabels.append(label);
        }
        ui::Label *record = rowLabel(partView, Qt::AlignHCenter, f10::kWhite);
        record->setText(f10::reportDate(plan.Gqdjr));
        ui::Label *exDate = rowLabel(partView, Qt::AlignHCenter, f10::kWhite);
        exDate->setText(f10::reportDate(plan.Cqcxr, QStringLiteral("yyyy-MM-d")));
        // The period and the two dates sit level with the plan's first amount line.
        period->setFrame(f10::style::kMargin, lineTop, quarter, kRowHeight);
        record->setFrame(quarter * 2, lineTop, quarter, kRowHeight);
        exDate->setFrame(quarter * 3, lineTop, quarter, kRowHeight);
        _dividendNameLabels << record << exDate;
        // Two plans with one and two amounts put lines at 60, 79 and 98, which leaves _fhkg at
        // 117. With no plans, layout is not redone here.
        _fhkg = _fhkgLabel->frame().y() + kLineStep;
        layoutBackView();
    }
}

void F10ProfileCell::configuregsggCell(const std::optional<QList<F10ManagerListRecord>> &list)
{
    clear(_managerLabels);
    _gsgg = kListTop;
    _gsggLabel = nullptr;
    const QList<F10ManagerRecord> managers = list && !list->isEmpty() ? list->first().data
                                                                                : QList<F10ManagerRecord>();
    const qreal quarter = ui::Screen::width() / 4;
    // Shows at most the first five managers, one row every 19 from 60, each row split into four
    // quarter-width columns.
    for (qsizetype i = 0; i < std::min<qsizetype>(managers.size(), kMostManagers); ++i) {
        const F10ManagerRecord &manager = managers[i];
        const qreal y = kListTop + kLineStep * qreal(i);
        // Holdings get the "股" unit; pay gets no unit text.
        const QString texts[] = {manager.xm, manager.zw, capitalStr(manager.qmcgs, QStringLiteral("股")),
                                 capitalStr(manager.xc, QString())};
        for (int column = 0; column < 4; ++column) {
            ui::Label *label = rowLabel(manageView, column == 0 ? Qt::AlignLeft : Qt::AlignHCenter, f10::kWhite);
            label->setText(texts[column]);
            label->setFrame(column == 0 ? f10::style::kMargin : quarter * column, y, quarter, kRowHeight);
            _managerLabels.append(label);
            if (column == 0)
                _gsggLabel = label;
        }
        // Five managers make the section 19*5 + 60 = 155 high. With none it stays 60, and no
        // layout happens here.
        _gsgg = kLineStep * qreal(i + 1) + kListTop;
        layoutBackView();
    }
}

void F10ProfileCell::layoutBackView()
{
    const qreal w = ui::Screen::width();
    // Sections stack from top to bottom: the facts are 256 high, then the main business, dividends
    // and managers each start at the running sum of the heights above them.
    introductionView->setFrame(0, 0, w, kIntroductionHeight);
    constituteView->setFrame(0, kIntroductionHeight, w, _zyyw);
    partView->setFrame(0, kIntroductionHeight + _zyyw, w, _fhkg);
    manageView->setFrame(0, kIntroductionHeight + _zyyw + _fhkg, w, _gsgg);

    // The scope label takes its full wrapped height, and the product and revenue headers follow 5
    // below it.
    const qreal scope = core::baseui::heightForString(mainBusinessLabel->text(), f10::style::kRowFontSize, float(w));
    mainBusinessLabel->setFrame(kScopeLeft, kScopeTop, w - 2 * kScopeLeft, scope);
    const qreal headerTop = kScopeTop + scope + kScopeGap;
    chanPinName->setFrame(kScopeLeft, headerTop, w / 2, f10::style::kHeaderHeight);
    incomeLabel->setFrame(w / 2, headerTop, w / 2, f10::style::kHeaderHeight);
    qreal top = headerTop + f10::style::kHeaderHeight + kRowGap;
    // Rows are read in name, revenue pairs placed 17 apart; the i + 1 bound skips a lone trailing
    // label.
    for (qsizetype i = 0; i + 1 < _businessLineLabels.size(); i += 2) {
        _businessLineLabels[i]->setFrame(kScopeLeft, top, w / 2, kRowHeight);
        _businessLineLabels[i + 1]->setFrame(incomeLabel->frame().x(), top, w / 2, kRowHeight);
        top += kRowHeight + kRowGap;
    }
}

void F10ProfileCell::openWebsite()
{
    // The address comes from the label's text, which configureCell fills from the profile's gswz
    // field.
    services::ExternalBrowser::openUrl(QUrl(QStringLiteral("http://") + webLabel->text()));
}

} // namespace stockdetail

/*
 * Lays out the four financial sections of the cell once, then fills their two value columns from
 * the period list and choice each section holds. One static table per section drives both build
 * and fillSection. The table holds the title, the two date outlets, and for each field a caption,
 * the period member and two label outlets. build creates and positions every label and writes it
 * into its outlet member, and fillSection writes text through those same outlets. A configure call
 * stores a section's list, a click stores its chosen tag, and either one refills only that
 * section.
 */
#include "Classes/StockDetail/F10FinancialsCell.h"

#include "Classes/StockDetail/F10Style.h"
#include "Classes/StockDetail/F10Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

#include <algorithm>
#include <cmath>

namespace stockdetail {

namespace {

using C = F10FinancialsCell;
using F10Outlet = ui::Label *F10FinancialsCell::*;

// One shown field of a period and its two labels (column 1, column 2).
template <class Period>
struct F10FieldRow {
    // Shown at the left of the row; build measures every caption when sizing the caption column.
    const char16_t *caption;
    QString Period::*field;
    // Placed in the left value column by build; fillSection writes it as column index 0.
    F10Outlet column1;
    // Placed in the right value column; fillSection writes it as column index 1.
    F10Outlet column2;
};

// Everything build and fillSection need for one section, so a field's caption, period member and
// labels are tied together in one place.
template <class Period>
struct F10SectionOutlets {
    const char16_t *title;
    F10Outlet date1;
    F10Outlet date2;
    QList<F10FieldRow<Period>> rows;
};

using KeyFinancialsPeriod = F10KeyFinancialsRecord;
using IncomeStatementPeriod = F10IncomeStatementRecord;
using BalanceSheetPeriod = F10BalanceSheetRecord;
using CashFlowPeriod = F10CashFlowRecord;

// Each section table is a function-local static built on first use and shared by build and every
// fill, so both see the same rows in the same order.
const F10SectionOutlets<KeyFinancialsPeriod> &zyzbOutlets()
{
    using P = KeyFinancialsPeriod;
    static const F10SectionOutlets<P> s{u"主要财务指标", &C::starDate, &C::endDate, {
        {u"基本每股收益(元)", &P::jbmgsy, &C::jbmgsy, &C::jbmgsy2},
        {u"每股净资产(元)", &P::mgjzc, &C::mgjzc, &C::mgjzc2},
        {u"每股未分配利润(元)", &P::mgwfplr, &C::mgwfplr, &C::mgwfplr2},
        {u"每股公积金(元)", &P::mggjj, &C::mggjj, &C::mggjj2},
        {u"每股经营现金流(元)", &P::mgjyxjll, &C::mgjyxjl, &C::mgjyxjl2},
        {u"加权净资产收益率(%)", &P::jqjzcsyl, &C::jqjzcsyl, &C::jqjzcsyl2},
    }};
    return s;
}

const F10SectionOutlets<IncomeStatementPeriod> &lrbOutlets()
{
    using P = IncomeStatementPeriod;
    static const F10SectionOutlets<P> s{u"利润表", &C::lrbStarDate, &C::lrbEndDate, {
        {u"营业收入", &P::yysr, &C::yysr, &C::yysr2},
        {u"营业成本", &P::yycb, &C::yycb, &C::yycb2},
        {u"营业利润", &P::yylr, &C::yylr, &C::yylr2},
        {u"投资收益", &P::tzsy, &C::tzsy, &C::tzsy2},
        {u"营业外收支净额", &P::yywszje, &C::yywszje, &C::yywszje2},
        {u"利润总额", &P::lrze, &C::lrze, &C::lrze2},
        {u"净利润", &P::jlr, &C::jlr, &C::jlr2},
    }};
    return s;
}

const F10SectionOutlets<BalanceSheetPeriod> &zcfzbOutlets()
{
    using P = BalanceSheetPeriod;
    // Here each row's first outlet is the suffix-2 label and date1 is zcfzbEndDate, so the left
    // column holds the labels the other sections put on the right.
    static const F10SectionOutlets<P> s{u"资产负债表", &C::zcfzbEndDate, &C::balanceSheetStartDate, {
        {u"总资产", &P::zzc, &C::zzc2, &C::zzc},
        {u"总负债", &P::zfz, &C::zfz2, &C::zfz},
        {u"股东权益", &P::gdqy, &C::gdqy2, &C::gdqy},
        {u"资本公积金", &P::zbgjj, &C::zbgjj2, &C::zbgjj},
    }};
    return s;
}

const F10SectionOutlets<CashFlowPeriod> &xjllbOutlets()
{
    using P = CashFlowPeriod;
    static const F10SectionOutlets<P> s{u"现金流量表", &C::xjllbStarDate, &C::cashFlowEndDate, {
        {u"经营活动现金流量净额", &P::jyxjje, &C::jyxjllje, &C::jyxjllje2},
        {u"投资活动现金流量净额", &P::tzxjje, &C::tzxjllje, &C::tzxjllje2},
        {u"筹资活动现金流量净额", &P::czxjje, &C::czxjllje, &C::czxjllje2},
        {u"现金及现金等价物净增加额", &P::xjjzje, &C::xjddjzje, &C::xjddjzje2},
    }};
    return s;
}

// Applies the chosen run of periods to the two columns, taking turns from column 2,
// and shows "--" in a column the run does not reach.
template <class Block, class Period, class Text>
void fillSection(F10FinancialsCell &cell, const std::optional<QList<Block>> &list, qint64 choice,
                 const F10SectionOutlets<Period> &outlets, Text text)
{
    // Only the first block of the list is read. A missing list, an empty list or a first block
    // with no periods all give n == 0 and leave both columns to the "--" pass.
    const QList<Period> periods = list && !list->isEmpty() ? list->first().Data : QList<Period>();
    const F10Outlet dates[2] = {outlets.date1, outlets.date2};
    bool filled[2] = {false, false};
    const qsizetype n = periods.size();
    if (n > 0) {
        // With one or two periods both choices show the same thing: n = 2 puts period 0 in column
        // 2 and period 1 in column 1, and n = 1 fills only column 2.
        qsizetype first = 0;
        qsizetype last = n - 1;
        // Columns are written alternately and a later write replaces an earlier one. Latest with n
        // = 5: i runs 1..4, column 2 gets periods 1 then 3, column 1 gets 2 then 4. Earlier with n
        // = 5: i runs 1..2, giving column 2 period 1 and column 1 period 2.
        if (n >= 3) {
            first = n - 4;
            last = choice == F10FinancialsCell::kEarlierTag ? n - 3 : n - 1;
        }
        int turn = 0;
        for (qsizetype i = first; i <= last; ++i, ++turn) {
            // Even turns go to index 1 (column 2) and odd turns to index 0 (column 1). Turn counts
            // from first, so with three or more periods the last index written lands in column 1.
            const int column = turn % 2 == 0 ? 1 : 0;
            // With exactly three periods first is -1, and the turn is still spent so the parity
            // holds. For the earlier choice this leaves column 2 to the "--" pass.
            if (i < 0)
                continue;
            const Period &period = periods[i];
            (cell.*dates[column])->setText(f10::reportDate(period.date));
            for (const F10FieldRow<Period> &row : outlets.rows) {
                ui::Label *label = cell.*(column == 0 ? row.column1 : row.column2);
                label->setText(text(period, period.*row.field, label));
            }
            // Marks the column so the "--" pass below leaves it alone.
            filled[column] = true;
        }
    }
    // Every column no period reached is reset, so a reused cell never keeps the previous list's
    // dates and figures.
    for (int column = 0; column < 2; ++column) {
        if (filled[column])
            continue;
        (cell.*dates[column])->setText(QStringLiteral("--"));
        for (const F10FieldRow<Period> &row : outlets.rows) {
            ui::Label *label = cell.*(column == 0 ? row.column1 : row.column2);
            label->setText(QStringLiteral("--"));
            // Reset to white because the text callable may have coloured the label for the figure
            // shown before.
            label->setTextColor(f10::kWhite);
        }
    }
}

// Turns a section table into build's rows: the "报告期" date row first, then one row per field with
// its caption and its two outlets, in table order.
template <class Period>
QList<QPair<QString, std::pair<F10Outlet, F10Outlet>>> captions(const F10SectionOutlets<Period> &outlets)
{
    QList<QPair<QString, std::pair<F10Outlet, F10Outlet>>> rows;
    rows.append({QStringLiteral("报告期"), {outlets.date1, outlets.date2}});
    for (const F10FieldRow<Period> &row : outlets.rows)
        rows.append({QString::fromUtf16(row.caption), {row.column1, row.column2}});
    return rows;
}

} // namespace

// Creates and places every label during construction, so each outlet member is non-null once the
// constructor returns.
F10FinancialsCell::F10FinancialsCell(QWidget *parent)
    : ui::TableViewCell(QString::fromLatin1(kReuseIdentifier), parent)
{
    build();
}

void F10FinancialsCell::build()
{
    using Rows = QList<QPair<QString, std::pair<F10Outlet, F10Outlet>>>;
    struct Statement {
        QString title;
        Rows rows;
        void (F10FinancialsCell::*click)(qint64);
    };
    // Array order fixes the section index, 0 key indicators to 3 cash flow. showChoice and the
    // click handlers use that index, and it also sets the top-to-bottom order on screen.
    const Statement statements[] = {
        {QString::fromUtf16(zyzbOutlets().title), captions(zyzbOutlets()), &F10FinancialsCell::zyzbClick},
        {QString::fromUtf16(lrbOutlets().title), captions(lrbOutlets()), &F10FinancialsCell::lrbClick},
        {QString::fromUtf16(zcfzbOutlets().title), captions(zcfzbOutlets()), &F10FinancialsCell::zcfzbClick},
        {QString::fromUtf16(xjllbOutlets().title), captions(xjllbOutlets()), &F10FinancialsCell::zjllbClick},
    };
    const qreal w = ui::Screen::width();
    // The captions take two fifths of the width, or what the longest one needs ("现金及现金等价物
    // 净增加额"); the two value columns share the rest, which holds their numbers with room.
    const QFont captionFont = ui::Font::systemFontOfSize(f10::style::kSmallFontSize);
    qreal captionWidth = w * 0.4 - f10::style::kMargin;
    for (const Statement &statement : statements) {
        for (const auto &row : statement.rows)
            captionWidth = std::max(captionWidth, std::ceil(ui::Label::widthOfText(row.first, captionFont)));
    }
    // Example: a 375-point screen with a 15-point margin starts the captions at 135 wide. If the
    // widest caption measures 140.3 it becomes 141, the values start at 156, and each value column
    // is (375 - 156) / 2 = 109.5 wide.
    const qreal valuesLeft = f10::style::kMargin + captionWidth;
    const qreal valueWidth = (w - valuesLeft) / 2;
    qreal top = 0;
    int section = 0;
    for (const Statement &statement : statements) {
        f10::style::addSectionTitle(this, top, w, statement.title);
        top += f10::style::kTitleHeight;
        QList<ui::Button *> buttons;
        const std::pair<qint64, QString> choices[] = {{kLatestTag, QStringLiteral("最近两期")},
                                                      {kEarlierTag, QStringLiteral("前两期")}};
        qreal right = w - f10::style::kMargin;
        // Walking the choices backwards puts "前两期" against the right margin and "最近两期" to its
        // left, 5 points apart. Prepending then keeps the list in latest, earlier order.
        for (auto it = std::rbegin(choices); it != std::rend(choices); ++it) {
            auto *button = new ui::Button(this);
            button->setTitle(it->second);
            button->setTitleFont(ui::Font::systemFontOfSize(f10::style::kSmallFontSize));
            const qreal width = f10::style::kChoiceWidth;
            right -= width;
            // top has already moved past the title bar, so stepping back kTitleHeight and
            // insetting 5 points top and bottom puts the button inside the title bar.
            button->setFrame(right, top - f10::style::kTitleHeight + 5, width, f10::style::kTitleHeight - 10);
            right -= 5;
            // showChoice tells the two buttons apart only by this tag.
            button->setTag(int(it->first));
            const qint64 tag = it->first;
            const auto click = statement.click;
            // The lambda captures the section's member function pointer and the tag by value, so
            // each button calls its own section's handler. The subscription is kept in
            // _disposables, which the cell owns.
            _disposables += button->clicks().subscribe([this, tag, click](const reactive::Unit &) { (this->*click)(tag); });
            buttons.prepend(button);
        }
        // Appended once per section in statement order, so _choices[section] matches the indices
        // the click handlers pass.
        _choices.append(buttons);
        for (const auto &[caption, outlets] : statement.rows) {
            // The date row is recognised by its caption text, which must stay equal to the string
            // captions() puts first; that row gets the taller height and grey values.
            const bool dateRow = caption == QLatin1String("报告期");
            const qreal height = dateRow ? f10::style::kFinanceDateRow : f10::style::kFinanceRow;
            auto *name = new ui::Label(this);
            name->setFont(captionFont);
            name->setTextColor(f10::style::kGrey160);
            name->setText(caption);
            name->setFrame(f10::style::kMargin, top, captionWidth, height);
            // These are the addresses of the outlet members themselves, so writing *slot below
            // sets the public pointer that fillSection later reads.
            ui::Label **column1 = &(this->*outlets.first);
            ui::Label **column2 = &(this->*outlets.second);
            int column = 0;
            for (ui::Label **slot : {column1, column2}) {
                auto *value = new ui::Label(this);
                value->setFont(ui::Font::systemFontOfSize(f10::style::kSmallFontSize));
                value->setTextColor(dateRow ? f10::style::kGrey160 : f10::kWhite);
                value->setTextAlignment(Qt::AlignRight);
                value->setAdjustsFontSizeToFitWidth(true); // a long sum shrinks, never loses digits
                value->setText(QStringLiteral("--"));
                // Column 0 starts at valuesLeft and column 1 one valueWidth further; each leaves a
                // margin-wide gap on its right.
                value->setFrame(valuesLeft + valueWidth * column, top, valueWidth - f10::style::kMargin, height);
                *slot = value;
                ++column;
            }
            top += height;
        }
        // Only the button colours are set here. The stored choice stays 0, which fillSection
        // treats like kLatestTag, so the highlighted button matches the first fill.
        showChoice(section, kLatestTag);
        ++section;
    }
}

void F10FinancialsCell::showChoice(int section, qint64 tag)
{
    const bool earlier = tag == kEarlierTag;
    // value() gives an empty list for a section index that was never built, so such a call changes
    // nothing.
    const QList<ui::Button *> buttons = _choices.value(section);
    for (ui::Button *button : buttons) {
        // A button is highlighted when its being the earlier button agrees with the chosen tag.
        // Any tag other than kEarlierTag, 0 included, highlights the latest button.
        const bool chosen = (button->tag() == kEarlierTag) == earlier;
        button->setTitleColor(chosen ? f10::style::kAccent : f10::style::kGrey160);
    }
}

// When the figure carries no colour, the label keeps the colour it already had.
QString F10FinancialsCell::zyzbStr(const QString &value, ui::Label *label)
{
    const f10::F10Figure figure = f10::plainNumber(value);
    if (figure.color)
        label->setTextColor(*figure.color);
    return figure.text;
}

// Works like zyzbStr, but the text comes from statementAmount, which is also given the period's
// unit.
QString F10FinancialsCell::capitalStr2(const QString &value, ui::Label *label, const QString &unit)
{
    const f10::F10Figure figure = f10::statementAmount(value, unit);
    if (figure.color)
        label->setTextColor(*figure.color);
    return figure.text;
}

// Replaces the stored list but not the stored choice, so a reused cell keeps showing the same pair
// of periods; a nullopt list shows "--" in both columns.
void F10FinancialsCell::configureCell(const std::optional<QList<F10KeyFinancialsListRecord>> &list)
{
    _zyzbArray = list;
    fillZyzb();
}

void F10FinancialsCell::configureLRBCell(const std::optional<QList<F10IncomeStatementListRecord>> &list)
{
    _lrbArray = list;
    fillLrb();
}

void F10FinancialsCell::configureZCFZBCell(const std::optional<QList<F10BalanceSheetListRecord>> &list)
{
    _zcfzbArray = list;
    fillZcfzb();
}

void F10FinancialsCell::configureXJLLBCell(const std::optional<QList<F10CashFlowListRecord>> &list)
{
    _xjllbArray = list;
    fillXjllb();
}

// Index 0 must match the key indicators' place in build's statements array; the other handlers use
// 1 to 3 the same way.
void F10FinancialsCell::zyzbClick(qint64 tag)
{
    _zyzbIndex = tag;
    showChoice(0, tag);
    fillZyzb();
}

void F10FinancialsCell::lrbClick(qint64 tag)
{
    _lrbIndex = tag;
    showChoice(1, tag);
    fillLrb();
}

void F10FinancialsCell::zcfzbClick(qint64 tag)
{
    _zcfzbIndex = tag;
    showChoice(2, tag);
    fillZcfzb();
}

void F10FinancialsCell::zjllbClick(qint64 tag)
{
    _xjllbIndex = tag;
    showChoice(3, tag);
    fillXjllb();
}

void F10FinancialsCell::fillZyzb()
{
    // Key indicators carry no unit, so the callable ignores the period and formats the value
    // alone.
    fillSection(*this, _zyzbArray, _zyzbIndex, zyzbOutlets(),
                [this](const KeyFinancialsPeriod &, const QString &value, ui::Label *label) { return zyzbStr(value, label); });
}

void F10FinancialsCell::fillLrb()
{
    fillSection(*this, _lrbArray, _lrbIndex, lrbOutlets(),
                [this](const IncomeStatementPeriod &p, const QString &value, ui::Label *label) {
                    // Each column uses the dw of its own period, so the two columns can carry
                    // different units.
                    return capitalStr2(value, label, p.dw);
                });
}

void F10FinancialsCell::fillZcfzb()
{
    fillSection(*this, _zcfzbArray, _zcfzbIndex, zcfzbOutlets(),
                [this](const BalanceSheetPeriod &p, const QString &value, ui::Label *label) {
                    return capitalStr2(value, label, p.dw);
                });
}

void F10FinancialsCell::fillXjllb()
{
    fillSection(*this, _xjllbArray, _xjllbIndex, xjllbOutlets(),
                [this](const CashFlowPeriod &p, const QString &value, ui::Label *label) {
                    return capitalStr2(value, label, p.dw);
                });
}

} // namespace stockdetail

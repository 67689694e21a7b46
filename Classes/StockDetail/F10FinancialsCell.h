#pragma once

#include "Classes/StockDetail/F10BalanceSheetListRecord.h"
#include "Classes/StockDetail/F10CashFlowListRecord.h"
#include "Classes/StockDetail/F10IncomeStatementListRecord.h"
#include "Classes/StockDetail/F10KeyFinancialsListRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/TableViewCell.h"

#include <QList>
#include <QString>

#include <optional>

namespace ui {
class Button;
class Label;
}

namespace stockdetail {

// The row of the "财务" page: key indicators, income statement, balance sheet and
// cash-flow statement, each for two report periods. Column 1 (left) shows the period
// further down the list, column 2 the one before it. Each section has two choice
// buttons: tag 10 "最近两期" shows the last two periods, tag 11 "前两期" the two
// before them; a reused cell keeps its choices.
//
// A column that the current list does not fill shows "--", never the figures of
// the stock the reused cell showed before.
class F10FinancialsCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "Financials";
    static constexpr qint64 kLatestTag = 10;
    static constexpr qint64 kEarlierTag = 11;
    static constexpr qreal kHeight = 580;

    explicit F10FinancialsCell(QWidget *parent = nullptr);

    // Each stores the section's list and fills the section from it.
    void configureCell(const std::optional<QList<F10KeyFinancialsListRecord>> &list);
    void configureLRBCell(const std::optional<QList<F10IncomeStatementListRecord>> &list);
    void configureZCFZBCell(const std::optional<QList<F10BalanceSheetListRecord>> &list);
    void configureXJLLBCell(const std::optional<QList<F10CashFlowListRecord>> &list);

    // The choice buttons' actions: store the tag as the section's choice and fill
    // the section again from its stored list.
    void zyzbClick(qint64 tag);
    void lrbClick(qint64 tag);
    void zcfzbClick(qint64 tag);
    void zjllbClick(qint64 tag);

    // The text of a figure, colouring the label (green below 0, white otherwise).
    QString zyzbStr(const QString &value, ui::Label *label);
    QString capitalStr2(const QString &value, ui::Label *label, const QString &unit);

    [[nodiscard]] qint64 zyzbIndex() const { return _zyzbIndex; }
    [[nodiscard]] qint64 lrbIndex() const { return _lrbIndex; }
    [[nodiscard]] qint64 zcfzbIndex() const { return _zcfzbIndex; }
    [[nodiscard]] qint64 xjllbIndex() const { return _xjllbIndex; }
    // The choice buttons of a section (0 key indicators ... 3 cash flow): tags 10 and 11.
    [[nodiscard]] QList<ui::Button *> choiceButtons(int section) const { return _choices.value(section); }

    // Key indicators.
    ui::Label *starDate = nullptr, *endDate = nullptr;
    ui::Label *jbmgsy = nullptr, *jbmgsy2 = nullptr, *mgjzc = nullptr, *mgjzc2 = nullptr;
    ui::Label *mgwfplr = nullptr, *mgwfplr2 = nullptr, *mggjj = nullptr, *mggjj2 = nullptr;
    ui::Label *mgjyxjl = nullptr, *mgjyxjl2 = nullptr, *jqjzcsyl = nullptr, *jqjzcsyl2 = nullptr;
    // Income statement.
    ui::Label *lrbStarDate = nullptr, *lrbEndDate = nullptr;
    ui::Label *yysr = nullptr, *yysr2 = nullptr, *yycb = nullptr, *yycb2 = nullptr;
    ui::Label *yylr = nullptr, *yylr2 = nullptr, *tzsy = nullptr, *tzsy2 = nullptr;
    ui::Label *yywszje = nullptr, *yywszje2 = nullptr, *lrze = nullptr, *lrze2 = nullptr;
    ui::Label *jlr = nullptr, *jlr2 = nullptr;
    // Balance sheet: here column 1 is the outlets with the suffix 2.
    ui::Label *zcfzbEndDate = nullptr, *balanceSheetStartDate = nullptr;
    ui::Label *zzc = nullptr, *zzc2 = nullptr, *zfz = nullptr, *zfz2 = nullptr;
    ui::Label *gdqy = nullptr, *gdqy2 = nullptr, *zbgjj = nullptr, *zbgjj2 = nullptr;
    // Cash-flow statement.
    ui::Label *xjllbStarDate = nullptr, *cashFlowEndDate = nullptr;
    ui::Label *jyxjllje = nullptr, *jyxjllje2 = nullptr, *tzxjllje = nullptr, *tzxjllje2 = nullptr;
    ui::Label *czxjllje = nullptr, *czxjllje2 = nullptr, *xjddjzje = nullptr, *xjddjzje2 = nullptr;

private:
    struct Row {
        QString caption;
        ui::Label **column1;
        ui::Label **column2;
    };
    void build();
    qreal buildSection(int section, qreal top, const QString &title, const QList<Row> &rows,
                       void (F10FinancialsCell::*click)(qint64));
    void showChoice(int section, qint64 tag);

    void fillZyzb();
    void fillLrb();
    void fillZcfzb();
    void fillXjllb();

    std::optional<QList<F10KeyFinancialsListRecord>> _zyzbArray;
    std::optional<QList<F10IncomeStatementListRecord>> _lrbArray;
    std::optional<QList<F10BalanceSheetListRecord>> _zcfzbArray;
    std::optional<QList<F10CashFlowListRecord>> _xjllbArray;
    qint64 _zyzbIndex = 0;
    qint64 _lrbIndex = 0;
    qint64 _zcfzbIndex = 0;
    qint64 _xjllbIndex = 0;
    QList<QList<ui::Button *>> _choices;
    reactive::CompositeDisposable _disposables;  // keep last
};

} // namespace stockdetail

/*
 * Serves the F10 company-data endpoints: a fixed table pairs each path with a JSON output key and
 * the Company member that builds that block. `serve` checks the access token, then the gateway's
 * chosen failing path, then looks up the stock named by "obj". For a non-index stock it builds a
 * fresh Company from the gateway seed, the stock and the market day, and wraps that member's
 * object in a one-element array under the route's output key. Every figure comes from one Rng per
 * Company, and every date is written for 2016 and moved by whole years through `f10::reportYear`.
 */
#include "tools/gateway/F10Routes.h"

#include "tools/gateway/MadeUpNames.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Rng.h"

#include <QDate>
#include <QJsonArray>

#include <cmath>

namespace gateway {
namespace {

// XORed into the Rng seed in the Company constructor, so this stream differs from one seeded by
// the seed and stock id alone.
constexpr quint64 kF10Stream = 0x66313064617461ull;
// Quarters in the indicator, income, balance-sheet and cash-flow blocks, listed oldest first (back
// 7 down to 0).
constexpr int kReportPeriods = 8;
constexpr int kHolderCountDates = 5;
constexpr int kTopHolders = 10;
// Used only for `f10::twelveHoldersCode()`; `topHolders` indexes its name list by holder, and that
// list has exactly this many entries, so neither count may exceed it.
constexpr int kMostTopHolders = 12;
constexpr double kTenThousand = 10000;

// Appended to every date, so dates read like "2016-03-31 00:00:00".
const QString kDateSuffix = QStringLiteral(" 00:00:00");

// Fixed-point text with `decimals` places, rounded: num(3.14159) gives "3.14", and num(5000.6, 0)
// gives "5001".
QString num(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals);
}

// The dates below are written for a report year of 2016: the newest report period
// 2016-03-31, the newest dividend paid 2016-05-05. They move by whole years to the
// report year of the market day.
constexpr int kWrittenReportYear = 2016;
// Matches the ex-date of the newest plan in `dividends`; `f10::reportYear` uses only its month and
// day.
const QDate kNewestExDate(kWrittenReportYear, 5, 5);

// Keeps the order of `objects`, which the callers build oldest period first.
QJsonArray array(const QList<QJsonObject> &objects)
{
    QJsonArray list;
    for (const QJsonObject &object : objects)
        list.append(object);
    return list;
}

// The data of one stock, all drawn from one stream so that a stock always gets
// the same figures.
class Company
{
public:
    // `_rng` is declared before `_revenue` and so is initialised first, which `_revenue`'s draw
    // needs; reordering the members would break this. The seed puts `seed` in the high 32 bits and
    // XORs in the stock id and the stream constant. `_revenue` is always the first draw, so every
    // member's draws start right after it, and a fresh Company per request gives identical figures
    // for each call.
    Company(quint32 seed, const Security &security, const QDate &marketDay)
        : _s(security)
        , _years(f10::reportYear(marketDay) - kWrittenReportYear)
        , _rng((quint64(seed) << 32) ^ quint64(security.id) ^ kF10Stream)
        , _yuan(security.code == f10::yuanStockCode())
        , _revenue(std::round(_rng.uniform(80000, 2400000)))  // 万 yuan a quarter
    {
    }

    // The company's n-th officer (0 chairman, 1 manager, 2 board secretary, ...), made up.
    [[nodiscard]] QString managerName(int n) const
    {
        // Gives each stock 32 name slots (id 3 uses keys 96 to 127), so officers of neighbouring
        // ids never share a key while n stays below 32. The indices line up with `management`'s
        // rows and `profile`'s fields.
        return MadeUpNames::person(quint64(_s.id) * 32 + quint64(n));
    }

    QJsonObject profile()
    {
        // Drops the two-letter exchange prefix: "SH600000" becomes "600000".
        const QString code = _s.code.mid(2);
        // Elements of a braced list are evaluated left to right, so the three draws happen in the
        // order fxj, fxl, srkpj. Phone suffixes are the id padded to four digits (id 7 gives
        // "021-61610007"), and the secretary's lines use id + 1.
        return QJsonObject{
            {QStringLiteral("RegionName"), QStringLiteral("华东")},
            {QStringLiteral("bgdz"), QStringLiteral("上海市浦东新区银城中路%1号").arg(100 + _s.id)},
            {QStringLiteral("cz"), QStringLiteral("021-6161%1").arg(_s.id, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("dh"), QStringLiteral("021-6868%1").arg(_s.id, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("dm"), managerName(2)},
            {QStringLiteral("dmcz"), QStringLiteral("021-6161%1").arg(_s.id + 1, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("dmdh"), QStringLiteral("021-6868%1").arg(_s.id + 1, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("dmdzyx"), QStringLiteral("ir%1@example.com.cn").arg(code)},
            {QStringLiteral("dsz"), managerName(0)},
            {QStringLiteral("dzxx"), QStringLiteral("office%1@example.com.cn").arg(code)},
            {QStringLiteral("frdb"), managerName(0)},
            {QStringLiteral("fxj"), num(_rng.uniform(3, 20))},
            {QStringLiteral("fxl"), num(_rng.uniform(5000, 60000), 0)},
            {QStringLiteral("gsdm"), code},
            {QStringLiteral("gsjs"), QStringLiteral("%1股份有限公司是一家综合性企业。").arg(_s.name)},
            {QStringLiteral("gsmc"), QStringLiteral("%1股份有限公司").arg(_s.name)},
            {QStringLiteral("gswz"), QStringLiteral("www.%1.example.com.cn").arg(code)},
            {QStringLiteral("kjsws"), MadeUpNames::auditor(quint64(_s.id))},
            {QStringLiteral("obj"), _s.code},
            {QStringLiteral("srkpj"), num(_rng.uniform(5, 30))},
            {QStringLiteral("sshy"), QStringLiteral("银行")},
            {QStringLiteral("ssqy"), QStringLiteral("上海")},
            {QStringLiteral("ssrq"), QStringLiteral("1999-11-10") + kDateSuffix},
            {QStringLiteral("sstjr"), MadeUpNames::brokerage(quint64(_s.id))},
            {QStringLiteral("yb"), QStringLiteral("200120")},
            {QStringLiteral("ywqc"), QStringLiteral("Example Holdings Co., Ltd.")},
            {QStringLiteral("zcdz"), QStringLiteral("上海市中山东一路%1号").arg(10 + _s.id)},
            {QStringLiteral("zcxs"), MadeUpNames::brokerage(quint64(_s.id) + 1)},
            {QStringLiteral("zgrq"), QStringLiteral("1999-09-08") + kDateSuffix},
            {QStringLiteral("zjl"), managerName(1)},
            {QStringLiteral("zqdb"), managerName(6)},
            {QStringLiteral("zqlx"), QStringLiteral("A股")},
            {QStringLiteral("zyfw"),
             QStringLiteral("吸收公众存款；发放短期、中期和长期贷款；办理结算；办理票据贴现；发行金融债券；"
                            "代理发行、代理兑付、承销政府债券；买卖政府债券；同业拆借；提供担保；"
                            "代理收付款项及代理保险业务；提供保管箱业务；外汇存款；外汇贷款；"
                            "经监管机构批准的其他业务。")},
        };
    }

    // Two periods, older first. For back 1, total is `_revenue` × 2; for back 0 it is × 2.1. With
    // `_revenue` 100000, the newest total is 210000 and its first line is round(210000 × 56.71 /
    // 100) = 119091, split 60% cost and 40% profit. The four shares add up to 100.
    QJsonObject mainBusiness()
    {
        const QStringList lines = {QStringLiteral("公司业务"), QStringLiteral("个人业务"),
                                   QStringLiteral("资金业务"), QStringLiteral("其他业务")};
        const QList<double> shares = {56.71, 28.4, 12.3, 2.59};
        QList<QJsonObject> periods;
        for (int back = 1; back >= 0; --back) {
            QList<QJsonObject> rows;
            const double total = _revenue * 2 * (1 + 0.05 * (1 - back));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const double revenue = std::round(total * shares[i] / 100);
                rows.append(QJsonObject{
                    {QStringLiteral("hy"), lines[i]},
                    {QStringLiteral("lb"), QStringLiteral("行业")},
                    {QStringLiteral("mll"), num(_rng.uniform(20, 60))},
                    {QStringLiteral("zycb"), num(revenue * 0.6, 0)},
                    {QStringLiteral("zylr"), num(revenue * 0.4, 0)},
                    {QStringLiteral("zysr"), num(revenue, 0)},
                    {QStringLiteral("zysrzb"), num(shares[i])},
                });
            }
            // quarterEnd(3) and quarterEnd(1) are 06-30 and 12-31 of the year before the report
            // year: a half-year and a full-year period.
            periods.append(QJsonObject{{QStringLiteral("date"), quarterEnd(back * 2 + 1)},
                                       {QStringLiteral("data"), array(rows)}});
        }
        return QJsonObject{{QStringLiteral("Obj"), _s.code}, {QStringLiteral("Data"), array(periods)}};
    }

    // Five plans, oldest first: cash only; bonus shares and cash (two lines); none
    // of the four amounts; capital-reserve shares; cash and a rights issue, its
    // ex-date on the 5th.
    QJsonObject dividends()
    {
        // No draws here. The dates pass through `day`, which shifts them by `_years`, and a plan
        // carries only the amount keys listed for it.
        const QList<QJsonObject> plans = {
            plan(day(2013, 12, 31), day(2014, 6, 18), day(2014, 6, 19), {{QStringLiteral("Mgfh"), "2.1"}}),
            plan(day(2014, 6, 30), day(2014, 9, 22), day(2014, 9, 23),
                 {{QStringLiteral("Mgsg"), "3"}, {QStringLiteral("Mgfh"), "1.5"}}),
            plan(day(2014, 12, 31), day(2015, 6, 10), day(2015, 6, 11), {}),
            plan(day(2015, 3, 31), day(2015, 8, 12), day(2015, 8, 13), {{QStringLiteral("Mgzz"), "5"}}),
            plan(day(2015, 12, 31), day(2016, 5, 4), day(2016, 5, 5),
                 {{QStringLiteral("Mgp"), "2"}, {QStringLiteral("Mgfh"), "1.8"}}),
        };
        return QJsonObject{{QStringLiteral("Obj"), _s.code}, {QStringLiteral("Data"), array(plans)}};
    }

    // Six managers; the list is "data" in lower case.
    QJsonObject management()
    {
        // Row n takes officer name n, so the chairman, manager and secretary match the names given
        // in `profile`.
        struct Manager { const char16_t *position; const char *shares; const char *pay; };
        const Manager managers[] = {
            {u"董事长", "23456", "120.5"},   {u"总经理", "1234.5", "98.6"}, {u"董事会秘书", "0", "65.2"},
            {u"财务总监", "12.8", "70"},     {u"独立董事", "0", "15"},      {u"监事会主席", "3.5", "42.3"},
        };
        QList<QJsonObject> rows;
        int n = 0;
        for (const Manager &m : managers) {
            rows.append(QJsonObject{{QStringLiteral("xm"), managerName(n++)},
                                    {QStringLiteral("zw"), QString::fromUtf16(m.position)},
                                    {QStringLiteral("qmcgs"), QString::fromLatin1(m.shares)},
                                    {QStringLiteral("ndbcze"), QStringLiteral("1200.00")},
                                    {QStringLiteral("xc"), QString::fromLatin1(m.pay)}});
        }
        return QJsonObject{{QStringLiteral("Obj"), _s.code}, {QStringLiteral("data"), array(rows)}};
    }

    QJsonObject shareStructure()
    {
        // Shares are held in units and turned into 万 shares rounded to two places: 1,234,567,890
        // shares gives 123456.79.
        const double total = std::round(_s.totalShares / kTenThousand * 100) / 100;
        const double floating = std::round(_s.floatShares / kTenThousand * 100) / 100;
        QList<QJsonObject> periods;
        // Three periods at quarterEnd(4), (2) and (0), oldest first; the floating count is 96%,
        // 98% and then 100% of the stock's current figure.
        for (int back = 2; back >= 0; --back) {
            const double grown = 1 - 0.02 * back;
            periods.append(QJsonObject{{QStringLiteral("date"), quarterEnd(back * 2)},
                                       {QStringLiteral("Zgb"), num(total)},
                                       {QStringLiteral("Ltgf"), num(floating * grown)}});
        }
        return QJsonObject{{QStringLiteral("Obj"), _s.code}, {QStringLiteral("Data"), array(periods)}};
    }

    QJsonObject controller()
    {
        // The stock id wraps around the head list, so any id picks an entry.
        return QJsonObject{{QStringLiteral("Obj"), _s.code},
                           {QStringLiteral("mc"), QStringLiteral("%1市国有资产管理机构").arg(MadeUpNames::companyHeads().at(_s.id % MadeUpNames::companyHeads().size()))}};
    }

    // Two periods, each with its holders largest first.
    QJsonObject topHolders()
    {
        // The stock's own group first, then made-up institutions; the fifth has a long name.
        const quint64 key = quint64(_s.id) * 16;
        // The entries run largest holder first; there are exactly twelve, matching
        // `kMostTopHolders`.
        const QStringList names = {
            QStringLiteral("%1集团有限公司").arg(_s.name), MadeUpNames::company(key + 1) + QStringLiteral("投资有限公司"),
            MadeUpNames::company(key + 2) + QStringLiteral("结算有限公司"), MadeUpNames::company(key + 3) + QStringLiteral("资产管理有限责任公司"),
            MadeUpNames::fundCompany(key) + QStringLiteral("－长期价值精选混合型证券投资基金"),
            MadeUpNames::company(key + 5) + QStringLiteral("集团有限公司"),
            MadeUpNames::insurer(key), MadeUpNames::insurer(key + 1),
            MadeUpNames::company(key + 8) + QStringLiteral("投资平台有限责任公司"), MadeUpNames::fundCompany(key + 1),
            MadeUpNames::fundCompany(key + 2), MadeUpNames::fundCompany(key + 3)};
        // Indexed by (i + back) modulo 6, so the older period's labels sit one place ahead of the
        // newer one's.
        static const QStringList changes = {QStringLiteral("不变"), QStringLiteral("12000"), QStringLiteral("-350"),
                                            QStringLiteral("新进"), QStringLiteral("350"), QStringLiteral("0")};
        const int count = _s.code == f10::twelveHoldersCode() ? kMostTopHolders : kTopHolders;
        QList<QJsonObject> periods;
        for (int back = 1; back >= 0; --back) {
            QList<QJsonObject> holders;
            // Each holder holds 0.6 of the one before: a start of 35 gives 21, then 12.6, and
            // about 0.35 for the tenth.
            double stake = 30 + _rng.uniform(0, 10);
            for (int i = 0; i < count; ++i) {
                holders.append(QJsonObject{{QStringLiteral("Gdmc"), names[i]},
                                           {QStringLiteral("Zzgs"), num(stake)},
                                           {QStringLiteral("Zjqk"), changes[(i + back) % changes.size()]}});
                stake *= 0.6;
            }
            // back 1 is 12-31 of the year before; back 0 is 03-31 of the report year.
            periods.append(QJsonObject{{QStringLiteral("date"), quarterEnd(back)},
                                       {QStringLiteral("Data"), array(holders)}});
        }
        return QJsonObject{{QStringLiteral("Obj"), _s.code}, {QStringLiteral("Data"), array(periods)}};
    }

    QJsonObject holderCounts()
    {
        QList<QJsonObject> dates;
        // Starts at 80,000 to 400,000 holders. Each of the five dates, oldest first, moves the
        // count by up to 8% of the previous value. From 100000 with a change of -5000, Gdzhs is
        // "95000" and Hbbh is "-5.0000".
        double holders = std::round(_rng.uniform(80000, 400000));
        for (int back = kHolderCountDates - 1; back >= 0; --back) {
            const double change = std::round(holders * _rng.uniform(-0.08, 0.08));
            const double previous = holders;
            holders += change;
            dates.append(QJsonObject{
                {QStringLiteral("Gdzhs"), num(holders, 0)},
                {QStringLiteral("date"), quarterEnd(back)},
                {QStringLiteral("Hbzj"), num(change, 0)},
                {QStringLiteral("Hbbh"), num(change / previous * 100, 4)},
                {QStringLiteral("Rjcg"), num(_s.floatShares / holders, 0)},
                {QStringLiteral("Ltgdhs"), num(holders * 0.98, 0)},
            });
        }
        return QJsonObject{{QStringLiteral("Obj"), _s.code}, {QStringLiteral("Data"), array(dates)}};
    }

    QJsonObject keyIndicators()
    {
        QList<QJsonObject> periods;
        // "bbgbr" is quarterEnd(back - 1), one quarter after the period; for back 0,
        // quarterEnd(-1) is 06-30 of the report year. The loss falls on back 1, the 12-31 of the
        // year before.
        for (int back = kReportPeriods - 1; back >= 0; --back) {
            // The second-newest quarter made a loss.
            const double eps = back == 1 ? -_rng.uniform(0.05, 0.3) : _rng.uniform(0.1, 1.2);
            const double book = _rng.uniform(3, 15);
            // Return on equity is eps / book × 100: eps 0.5 and book 10 give "5.00". "gdqy" is
            // written with `num`, not `amount`, so it is never scaled for the yuan stock.
            periods.append(QJsonObject{
                {QStringLiteral("bbgbr"), quarterEnd(back - 1)},
                {QStringLiteral("date"), quarterEnd(back)},
                {QStringLiteral("gdqy"), num(_revenue * 8)},
                {QStringLiteral("jlrl"), num(_rng.uniform(5, 40))},
                {QStringLiteral("kjssjyj"), QStringLiteral("标准无保留意见")},
                {QStringLiteral("ldbl"), num(_rng.uniform(0.5, 2.5))},
                {QStringLiteral("mggjj"), num(_rng.uniform(0.5, 4))},
                {QStringLiteral("mgjzc"), num(book)},
                {QStringLiteral("mgwfplr"), num(_rng.uniform(-0.5, 5))},
                {QStringLiteral("sdbl"), num(_rng.uniform(0.4, 2))},
                {QStringLiteral("tbjzcsyl"), num(eps / book * 100)},
                {QStringLiteral("tbmgsy"), num(eps, 4)},
                {QStringLiteral("xsmll"), num(_rng.uniform(10, 60))},
                {QStringLiteral("yylrl"), num(_rng.uniform(5, 40))},
                {QStringLiteral("jbmgsy"), num(eps, 4)},
                {QStringLiteral("mgjyxjll"), num(_rng.uniform(-1.5, 2.5), 4)},
                {QStringLiteral("jqjzcsyl"), num(eps / book * 100)},
            });
        }
        return block(periods);
    }

    QJsonObject income()
    {
        QList<QJsonObject> periods;
        for (int back = kReportPeriods - 1; back >= 0; --back) {
            // Revenue grows 4% a step: × 1.04 for back 7 and × 1.32 for back 0. With revenue
            // 100000, cost 60000 and investment 1000, operating profit is 41000; net profit is 75%
            // of the total after the non-operating part.
            const double revenue = _revenue * (1 + 0.04 * (kReportPeriods - back));
            const double cost = revenue * _rng.uniform(0.55, 0.8);
            const double investment = revenue * _rng.uniform(-0.03, 0.02);
            const double operating = revenue - cost + investment;
            const double nonOperating = revenue * _rng.uniform(-0.004, 0.004);
            const double total = operating + nonOperating;
            periods.append(withUnit({
                {QStringLiteral("cwfy"), amount(revenue * 0.02)},
                {QStringLiteral("date"), quarterEnd(back)},
                {QStringLiteral("glfy"), amount(revenue * 0.05)},
                {QStringLiteral("jlr"), amount(total * 0.75)},
                {QStringLiteral("lrze"), amount(total)},
                {QStringLiteral("tzsy"), amount(investment)},
                {QStringLiteral("yycb"), amount(cost)},
                {QStringLiteral("yyfy"), amount(revenue * 0.04)},
                {QStringLiteral("yylr"), amount(operating)},
                {QStringLiteral("yysr"), amount(revenue)},
                {QStringLiteral("yywszje"), amount(nonOperating)},
            }));
        }
        return block(periods);
    }

    QJsonObject balanceSheet()
    {
        QList<QJsonObject> periods;
        for (int back = kReportPeriods - 1; back >= 0; --back) {
            // Assets are 40 times revenue, growing 2% a step (× 1.02 up to × 1.16). Liabilities
            // are 85 to 93% of assets, so equity stays positive.
            const double assets = _revenue * 40 * (1 + 0.02 * (kReportPeriods - back));
            const double liabilities = assets * _rng.uniform(0.85, 0.93);
            periods.append(withUnit({
                {QStringLiteral("date"), quarterEnd(back)},
                {QStringLiteral("zzc"), amount(assets)},
                {QStringLiteral("zfz"), amount(liabilities)},
                {QStringLiteral("gdqy"), amount(assets - liabilities)},
                {QStringLiteral("zbgjj"), amount(assets * 0.01)},
            }));
        }
        return block(periods);
    }

    QJsonObject cashFlow()
    {
        QList<QJsonObject> periods;
        for (int back = kReportPeriods - 1; back >= 0; --back) {
            // Investing flow is always negative; "xjjzje" is the sum of the three flows, each
            // passed through `amount` on its own.
            const double operating = _revenue * _rng.uniform(-0.5, 1.5);
            const double investing = -_revenue * _rng.uniform(0.1, 0.8);
            const double financing = _revenue * _rng.uniform(-0.4, 0.6);
            periods.append(withUnit({
                {QStringLiteral("date"), quarterEnd(back)},
                {QStringLiteral("jyxjje"), amount(operating)},
                {QStringLiteral("tzxjje"), amount(investing)},
                {QStringLiteral("czxjje"), amount(financing)},
                {QStringLiteral("xjjzje"), amount(operating + investing + financing)},
            }));
        }
        return block(periods);
    }

private:
    [[nodiscard]] QString day(int year, int month, int dayOfMonth) const
    {
        // Only the year moves; the written month and day stay as they are.
        return QDate(year + _years, month, dayOfMonth).toString(QStringLiteral("yyyy-MM-dd")) + kDateSuffix;
    }

    // The last day of the n-th quarter counted back from the first quarter of the
    // report year (0 is its 03-31), as a report date.
    [[nodiscard]] QString quarterEnd(int back) const
    {
        // With report year 2016, back 0 goes Jan 1 to Apr 1, minus a day, giving 2016-03-31. Back
        // 1 starts at 2015-10-01 and gives 2015-12-31. A negative back moves forward.
        const QDate start = QDate(kWrittenReportYear + _years, 1, 1).addMonths(-3 * back);
        return start.addMonths(3).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + kDateSuffix;
    }

    static QJsonObject plan(const QString &period, const QString &record, const QString &exDate,
                            const QList<QPair<QString, const char *>> &amounts)
    {
        // Period, record date and ex-date are always present; the amounts follow in the order
        // given.
        QJsonObject plan{{QStringLiteral("Date"), period},
                         {QStringLiteral("Gqdjr"), record},
                         {QStringLiteral("Cqcxr"), exDate}};
        for (const auto &[key, value] : amounts)
            plan.insert(key, QString::fromLatin1(value));
        return plan;
    }

    // An amount held in 万 yuan, as the stock states it.
    [[nodiscard]] QString amount(double tenThousands) const
    {
        // For the yuan stock, 1234.5 becomes "12345000.00"; for any other stock it stays
        // "1234.50". `withUnit` reads the same flag, so the unit label always matches the scaling.
        return _yuan ? num(tenThousands * kTenThousand) : num(tenThousands);
    }

    [[nodiscard]] QJsonObject withUnit(QJsonObject period) const
    {
        period.insert(QStringLiteral("dw"), _yuan ? QStringLiteral("元") : QStringLiteral("万元"));
        return period;
    }

    [[nodiscard]] QJsonObject block(const QList<QJsonObject> &periods) const
    {
        return QJsonObject{{QStringLiteral("Obj"), _s.code}, {QStringLiteral("Data"), array(periods)}};
    }

    // A reference: a Company must not outlive the Security it was built from. `serve` keeps it to
    // one call.
    const Security &_s;
    int _years;
    Rng _rng;
    bool _yuan;
    double _revenue;
};

// One endpoint: its path, the key its array sits under in the reply, and the Company member that
// builds its single object.
struct Route
{
    QString path;
    QString output;
    QJsonObject (Company::*element)();
};

// Built once on first use. Its order is the order of the routes `f10::paths()` lists and
// `installF10Routes` registers.
const QList<Route> &routes()
{
    static const QList<Route> table = {
        {QStringLiteral("/f10/gsgk"), QStringLiteral("RepDataF10GsgkOutput"), &Company::profile},
        {QStringLiteral("/f10/zygc"), QStringLiteral("RepDataF10ZygcOutput"), &Company::mainBusiness},
        {QStringLiteral("/f10/gbfh/fhkg"), QStringLiteral("RepDataF10GbfhFhkgOutput"), &Company::dividends},
        {QStringLiteral("/f10/glc"), QStringLiteral("RepDataF10GlcOutPut"), &Company::management},
        {QStringLiteral("/f10/gbfh/gbjg"), QStringLiteral("RepDataF10GbfhGbjgOutput"), &Company::shareStructure},
        {QStringLiteral("/f10/gdjc/sjkzr"), QStringLiteral("RepDataF10GdjcSjkzrOutPut"), &Company::controller},
        {QStringLiteral("/f10/gdjc/sdgd"), QStringLiteral("RepDataF10GdjcSdgdOutput"), &Company::topHolders},
        {QStringLiteral("/f10/gdjc/gdhs"), QStringLiteral("RepDataF10GdjcGdhsOutput"), &Company::holderCounts},
        {QStringLiteral("/f10/cwts/zycwzb"), QStringLiteral("RepDataF10CwtsZycwzbOutput"), &Company::keyIndicators},
        {QStringLiteral("/f10/cwts/lrfpbzy"), QStringLiteral("RepDataF10CwtsLrfpbzyOutput"), &Company::income},
        {QStringLiteral("/f10/cwts/zcfzbzy"), QStringLiteral("RepDataF10CwtsZcfzbzyOutput"), &Company::balanceSheet},
        {QStringLiteral("/f10/cwts/xjllbzy"), QStringLiteral("RepDataF10CwtsXjllbzyOutput"), &Company::cashFlow},
    };
    return table;
}

Reply serve(Gateway &gateway, const Route &route, const Request &request)
{
    // The token is checked before the failing path, so a request without a valid token gets 401
    // even on the failing route.
    if (!gateway.isAccessToken(request.queryValue(QStringLiteral("token"))))
        return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
    if (gateway.failingF10Path() == route.path)
        return Reply::error(kServerError, QStringLiteral("serverError"));
    // An unknown code or an index gives an empty array under the output key, not an error.
    const Security *s = gateway.market().find(request.queryValue(QStringLiteral("obj")));
    QJsonArray output;
    if (s && !s->index) {
        Company company(gateway.seed(), *s, gateway.marketDay());
        output.append((company.*route.element)());
    }
    return Reply::marketMessage(QString(), QJsonObject{{route.output, output}});
}

} // namespace

namespace f10 {

// Built once from the route table, in its order.
const QStringList &paths()
{
    static const QStringList list = [] {
        QStringList all;
        for (const Route &route : routes())
            all.append(route.path);
        return all;
    }();
    return list;
}

// The report year changes only after the newest ex-date. 2024-05-05 gives 2023, and 2024-05-06
// gives 2024, which makes Company's `_years` 8.
int reportYear(const QDate &marketDay)
{
    const QDate exDate(marketDay.year(), kNewestExDate.month(), kNewestExDate.day());
    return marketDay > exDate ? marketDay.year() : marketDay.year() - 1;
}

const QString &yuanStockCode()
{
    static const QString code = QStringLiteral("SZ000001");
    return code;
}

const QString &twelveHoldersCode()
{
    static const QString code = QStringLiteral("SH600000");
    return code;
}

} // namespace f10

void installF10Routes(Gateway &gateway)
{
    // Each handler holds the gateway by pointer and its route by value, so the gateway must
    // outlive its registered routes.
    Gateway *g = &gateway;
    for (const Route &route : routes()) {
        gateway.route("GET", route.path, [g, route](const Request &request) { return serve(*g, route, request); });
    }
}

} // namespace gateway

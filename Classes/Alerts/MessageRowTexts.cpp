/*
 * Turns a stored alert message into the texts, colours and icon of one list row. make takes the
 * category's label, colour and icon from the message's own type and the button from the list's
 * type. It then builds either a fixed announcement row or a price row whose title and content
 * depend on the policy type, and records at most one coloured range in the content. displayCode,
 * formatTime and canOpen are the small pieces that make and the screens share.
 */
#include "Classes/Alerts/MessageRowTexts.h"

#include "Classes/Alerts/AlertsStyle.h"
#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/MarketClock/MarketClock.h"

namespace alerts {

const QColor MessageRowTexts::kRed(255, 0, 0);
const QColor MessageRowTexts::kGreen(0, 238, 48);
const QColor MessageRowTexts::kBlack(0, 0, 0);
const QString MessageRowTexts::kStoredMissingText = QStringLiteral("(null)");

namespace {

const QColor kCyan(0, 255, 255);
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

struct MessageCategory {
    QString name;
    QColor color;
    QString icon;
};

MessageCategory categoryOf(const std::optional<qint64> &messageType)
{
    // A missing type counts as 0 and falls to the default: no label, grey, no icon.
    switch (messageType.value_or(0)) {
    case core::models::AlertMessageRecord::kTypePrice:
        return {QStringLiteral("股价"), MessageRowTexts::kRed, QStringLiteral("price_am.png")};
    case core::models::AlertMessageRecord::kTypeStrategy:
        return {QStringLiteral("策略"), kOrange, QStringLiteral("strategy_am.png")};
    case core::models::AlertMessageRecord::kTypeAnnouncement:
        return {QStringLiteral("公告"), kCyan, QStringLiteral("report_am.png")};
    case core::models::AlertMessageRecord::kTypeMessage:
        // Plain messages reuse the announcement icon.
        return {QStringLiteral("消息"), kTextGrey, QStringLiteral("report_am.png")};
    default:
        return {QString(), kTextGrey, QString()};
    }
}

QString twoDecimals(double value)
{
    // Always two decimals: 12.3 gives "12.30", and 7 gives "7.00".
    return QString::asprintf("%0.2f", value);
}

// The coloured part of the content: its text and colour.
struct ContentColouring {
    QString part;
    QColor color;
};

} // namespace

QString MessageRowTexts::displayCode(const QString &sCode)
{
    // The search covers the whole string: "SH600000" gives "600000", while "600000SH" gives an
    // empty code.
    qsizetype at = sCode.indexOf(QStringLiteral("SH"));
    if (at < 0)
        at = sCode.indexOf(QStringLiteral("SZ"));
    return at < 0 ? sCode : sCode.mid(at + 2);
}

QString MessageRowTexts::keyStringByPolicyType(int policyType)
{
    switch (policyType) {
    case 1:
        return QStringLiteral("股价上涨7%");
    case 2:
        return QStringLiteral("股价下跌7%");
    case 3:
        return QStringLiteral("股价涨停");
    case 4:
        return QStringLiteral("股价跌停");
    case 5:
        return QStringLiteral("涨停打开");
    case 6:
        return QStringLiteral("跌停打开");
    case 7:
        return QStringLiteral("盘中放量");
    default:
        return QString();
    }
}

QString MessageRowTexts::formatTime(const std::optional<double> &seconds)
{
    if (!seconds)
        return QString();
    core::baseui::DateFormatter &formatter = core::baseui::DateFormatter::sharedDateFormatter();
    // The zone is set on every call because the formatter is shared and another caller may have
    // left it in a different zone.
    formatter.setTimeZone(core::marketclock::zone());
    return core::baseui::DateFormatter::formatStringWithTimeInterval(*seconds, kTimeFormat);
}

bool MessageRowTexts::canOpen(const core::models::AlertMessageRecord &message)
{
    // The inbox writes a missing text as "(null)" and reads that back: it is no name
    // or code either.
    const auto present = [](const QString &text) { return !text.isEmpty() && text != kStoredMissingText; };
    // Both must pass: a real name paired with a code of "(null)" still opens nothing.
    return present(message.name) && present(message.sCode);
}

MessageRowTexts MessageRowTexts::make(const core::models::AlertMessageRecord &message, int listType)
{
    MessageRowTexts row;
    const MessageCategory category = categoryOf(message.messageType);
    row.nameText = category.name;
    row.nameColor = category.color;
    row.iconName = category.icon;
    row.timeText = formatTime(message.insertTime);
    // The button depends on the list's category, while the label above the bubble depends on each
    // message's own type.
    const bool quoteList =
        listType == core::models::AlertMessageRecord::kTypePrice || listType == core::models::AlertMessageRecord::kTypeStrategy;
    row.buttonTitle = quoteList ? QStringLiteral("查看行情") : QStringLiteral("查看全文");
    row.showsPdfIcon = !quoteList;

    // Announcement messages skip all price text: the content is just the name, with no coloured
    // range.
    if (message.messageType == core::models::AlertMessageRecord::kTypeAnnouncement) {
        row.title = QStringLiteral("公司公告");
        row.content = message.name;
        return row;
    }

    const QString name = message.name;
    const QString code = displayCode(message.sCode);
    // Example: name "A", code "SH600000" and price 12.3 give the title "A(600000)最新价12.30".
    const double price = message.price.toDouble();
    const QString priceText = twoDecimals(price);
    const QString when = formatTime(message.time);
    row.title = QStringLiteral("%1(%2)最新价%3").arg(name, code, priceText);

    std::optional<ContentColouring> colouring;
    // A missing policy type counts as 0 and, like any value outside 1 to 7, leaves the content
    // empty and uncoloured.
    switch (message.policyType.value_or(0)) {
    case 1:
    case 2: {
        // Policy 1 is the rise, with a red tail; policy 2 is the fall, with a green tail.
        const bool rise = message.policyType == 1;
        const QString tail = rise ? QStringLiteral("涨幅超过7%了!") : QStringLiteral("跌幅超过7%了!");
        row.content = QStringLiteral("您所关注的%1(%2)于%3达到%4,%5").arg(name, code, when, priceText, tail);
        colouring = ContentColouring{tail, rise ? kRed : kGreen};
        break;
    }
    case 3:
        row.content = QStringLiteral("[涨停了]您所关注的%1(%2)于%3达到%4,已经涨停板了!").arg(name, code, when, priceText);
        colouring = ContentColouring{QStringLiteral("[涨停了]"), kRed};
        break;
    case 4:
        row.content = QStringLiteral("[跌停了]您所关注的%1(%2)于%3达到%4,已经跌停板了!").arg(name, code, when, priceText);
        colouring = ContentColouring{QStringLiteral("[跌停了]"), kGreen};
        break;
    case 5:
        // %1 and %2 each appear twice, and arg fills every occurrence of a marker.
        row.content = QStringLiteral("%1(%2)涨停即将打开咯!\n您所关注的%1(%2)于%3达到%4,涨停价位放量即将打开!")
                          .arg(name, code, when, priceText);
        colouring = ContentColouring{QStringLiteral("涨停"), kBlack};
        break;
    case 6:
        row.content = QStringLiteral("%1(%2)跌停即将打开咯!\n您所关注的%1(%2)于%3达到%4,跌停价位放量即将打开")
                          .arg(name, code, when, priceText);
        colouring = ContentColouring{QStringLiteral("跌停"), kBlack};
        break;
    case 7: {
        // Policy 7 replaces the price title and leaves the price out of the content.
        row.title = QStringLiteral("%1(%2)盘中放量啦！").arg(name, code);
        row.content = QStringLiteral("您所关注的%1(%2)于%3盘中异动").arg(name, code, when);
        // The sign of the price picks the tail; a price of exactly 0 gives no tail and no coloured
        // range.
        if (price > 0)
            colouring = ContentColouring{QStringLiteral("放量上涨！"), kRed};
        else if (price < 0)
            colouring = ContentColouring{QStringLiteral("放量下跌！"), kGreen};
        if (colouring)
            row.content += colouring->part;
        break;
    }
    default:
        break;
    }
    if (colouring) {
        // The range is located by the coloured part's text within the final content, so each case
        // above puts that text into the content.
        ui::TextRange range = ui::TextRange::of(row.content, colouring->part);
        range.color = colouring->color;
        // A row gets at most one coloured range.
        row.contentRanges.append(range);
    }
    return row;
}

} // namespace alerts

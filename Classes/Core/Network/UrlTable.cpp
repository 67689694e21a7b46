#include "Classes/Core/Network/UrlTable.h"

#include "Platform/Foundation/Config.h"

#include <array>

namespace core::network {

namespace {

// A base is resolved through the configuration under its name; a path has no name.
struct UrlEntry {
    // Null for relative paths, which at() returns verbatim.
    const char *configName;
    const char *text;
};

// "%1" stands for the default gateway authority, 127.0.0.1 and kDefaultPort.
constexpr std::array<UrlEntry, UrlTable::kCount> kEntries{{
    {"IMAGE_BASE", "http://%1/img"},
    {"API_BASE", "http://%1/main"},
    {"INFLUENCE_BASE", "http://%1/influence"},
    {"ANALYST_BASE", "http://%1/analyst"},
    {"MOBILE_HOME", "http://%1/m/home"},
    {"MAKER_SITE", "http://%1/site"},
    {"SHARE_PAGE", "http://%1/m/?type=share&newsId="},
    {"EXPLAIN_EXPERT_PAGE", "http://%1/m/?type=explain-expert"},
    {"EXPLAIN_EFFECT_PAGE", "http://%1/m/?type=explain-effect"},
    {"GATEWAY_HOST", "%1"},
    {nullptr, "quotes"},
    {nullptr, nullptr}, // the token address, built from GATEWAY_HOST
    {"OPEN_PLATFORM_BASE", "http://%1/open"},
    {nullptr, "oauth2/oauth2/token"},
    {nullptr, "quote/v1/real"},
    {nullptr, "infos/appTopInfos"},
    {nullptr, "api/news/search"},
    {"NEWS_DETAIL_PAGE", "http://%1/news/newsList/newsDetails/"},
    {nullptr, "api/users/news/add"},
    {nullptr, "api/users/news/delete"},
    {nullptr, "api/users/getUserStockRelatedNews"},
    {nullptr, "api/users/getDefaultStockInfo"},
    {nullptr, "api/users/stock/delete"},
    {nullptr, "api/users/settings"},
    {nullptr, "sendVerifyCode/V2"},
    {nullptr, "auth/smsLogin/V2"},
    {nullptr, "auth/weixinLogin"},
    {nullptr, "themes"},
    {nullptr, "api/users/getDefaultTopicInfo"},
    {nullptr, "topicDetail"},
    {nullptr, "users/me"},
    {nullptr, "api/users/getUserNewsInfo"},
    {nullptr, "users"},
    {nullptr, "analysts"},
    {nullptr, "hotStocks"},
    {nullptr, "hotStocks/"},
    {nullptr, "reports"},
    {nullptr, "reports/V2"},
    {nullptr, "reports"},
    {nullptr, "f10/gsgk"},
    {nullptr, "f10/zygc"},
    {nullptr, "f10/gbfh/fhkg"},
    {nullptr, "f10/glc"},
    {nullptr, "f10/gbfh/gbjg"},
    {nullptr, "f10/gdjc/sjkzr"},
    {nullptr, "f10/gdjc/kggd"},
    {nullptr, "f10/gdjc/sdgd"},
    {nullptr, "f10/gdjc/gdhs"},
    {nullptr, "f10/cwts/zycwzb"},
    {nullptr, "f10/cwts/lrfpbzy"},
    {nullptr, "f10/cwts/zcfzbzy"},
    {nullptr, "f10/cwts/xjllbzy"},
    {"DRIVEN_EVENT_BASE", "http://%1/driven"},
    {"WECHAT_PAGE_BASE", "http://%1/wx"},
}};

constexpr char kDefaultHost[] = "127.0.0.1";
constexpr char kTokenAccessAddress[] = "http://%1/token/access";

QString defaultAuthority()
{
    return QStringLiteral("%1:%2").arg(QLatin1String(kDefaultHost)).arg(UrlTable::kDefaultPort);
}

} // namespace

QString UrlTable::at(int index)
{
    if (index < 0 || index >= kCount)
        return {};
    if (index == GatewayTokenAccess)
        return QString::fromLatin1(kTokenAccessAddress).arg(at(GatewayHost));
    const UrlEntry &entry = kEntries[std::size_t(index)];
    if (!entry.configName)
        return QString::fromLatin1(entry.text);
    return foundation::Config::base(entry.configName, QString::fromLatin1(entry.text).arg(defaultAuthority()));
}

} // namespace core::network

#pragma once

#include <QString>

namespace core::network {

// The one table of base addresses and API paths (53 entries, indexed from 0).
//
// Bases are plain-HTTP addresses without a trailing "/". Their defaults point at the
// local gateway on 127.0.0.1 (kDefaultPort); QUILLMERE_SERVER=host:port moves every
// base there and QUILLMERE_<NAME> replaces one base (names below). Bases are resolved
// on every read, so a change of the environment takes effect on the next request.
class UrlTable {
public:
    UrlTable() = delete;

    enum Index : int {
        ImageBase = 0,             // IMAGE_BASE        "%@/%@" with a picture path
        MainApiBase = 1,           // API_BASE          request type 0
        InfluenceApiBase = 2,      // INFLUENCE_BASE    request type 1
        AnalystApiBase = 3,        // ANALYST_BASE      request type 2
        MobileHomePage = 4,        // MOBILE_HOME
        MakerSite = 5,             // MAKER_SITE
        ShareNewsPage = 6,         // SHARE_PAGE        the news id is appended
        ExplainExpertPage = 7,     // EXPLAIN_EXPERT_PAGE
        ExplainEffectPage = 8,     // EXPLAIN_EFFECT_PAGE
        GatewayHost = 9,           // GATEWAY_HOST      host and port alone, no scheme
        Quotes = 10,
        GatewayTokenAccess = 11,   // follows GATEWAY_HOST
        OpenPlatformBase = 12,     // OPEN_PLATFORM_BASE
        OpenPlatformToken = 13,
        OpenPlatformRealQuote = 14,
        AppTopInfos = 15,
        NewsSearch = 16,
        NewsDetailPage = 17,       // NEWS_DETAIL_PAGE  the news id is appended
        UserNewsAdd = 18,
        UserNewsDelete = 19,
        UserStockRelatedNews = 20,
        DefaultStockInfo = 21,
        UserStockDelete = 22,
        UserSettings = 23,
        SendVerifyCode = 24,
        SmsLogin = 25,
        WeChatLogin = 26,
        Themes = 27,
        DefaultTopicInfo = 28,
        TopicDetail = 29,
        UsersMe = 30,
        UserNewsInfo = 31,
        Users = 32,
        Analysts = 33,
        HotStocks = 34,
        HotStocksPrefix = 35,
        Reports = 36,
        ReportsV2 = 37,
        ReportDetail = 38,
        F10CompanyProfile = 39,        // f10/gsgk
        F10MainBusiness = 40,          // f10/zygc
        F10Dividends = 41,             // f10/gbfh/fhkg
        F10Management = 42,            // f10/glc
        F10ShareStructure = 43,        // f10/gbfh/gbjg
        F10ActualController = 44,      // f10/gdjc/sjkzr
        F10ControllingHolders = 45,    // f10/gdjc/kggd
        F10TopHolders = 46,            // f10/gdjc/sdgd
        F10HolderCount = 47,           // f10/gdjc/gdhs
        F10KeyIndicators = 48,         // f10/cwts/zycwzb
        F10IncomeStatement = 49,       // f10/cwts/lrfpbzy
        F10BalanceSheet = 50,          // f10/cwts/zcfzbzy
        F10CashFlow = 51,              // f10/cwts/xjllbzy
        DrivenEventBase = 52,          // DRIVEN_EVENT_BASE the host of a theme's driven events
        WeChatPageBase = 53,           // WECHAT_PAGE_BASE  the WeChat pages of headlines, "/top-infos/<id>"
    };
    static constexpr int kCount = 54;
    static constexpr int kDefaultPort = 8765;

    // The entry's text; an empty text for an index outside the table.
    [[nodiscard]] static QString at(int index);
};

} // namespace core::network

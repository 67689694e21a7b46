// Where requests go: the table of bases and paths, and the base of each request type.
#include "Classes/Core/Network/UrlTable.h"
#include "tests/Classes/Core/Network/NetworkTest.h"

namespace {

// Sets or clears an environment variable for one scope.
class ScopedVariable {
public:
    // Reads the old state before changing it so the destructor can put it back. qgetenv gives an
    // empty array when the variable is unset, which is why _wasSet is kept apart from _old.
    ScopedVariable(const char *name, const QByteArray &value)
        : _name(name)
        , _wasSet(qEnvironmentVariableIsSet(name))
        , _old(qgetenv(name))
    {
        // A null array removes the variable. An empty but non-null array would set it to empty
        // instead, which differs for code that checks whether it is set.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // Restores the exact state: a variable that was absent before is removed again, not left
        // set to an empty value.
        if (_wasSet)
            qputenv(_name, _old);
        else
            qunsetenv(_name);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    // Kept as a raw pointer, so the name must outlive the object; the tests pass string literals.
    const char *_name;
    bool _wasSet;
    QByteArray _old;
};

using UrlTableTest = NetworkTest;

} // namespace

TEST_F(UrlTableTest, BasesFollowTheServerAndPathsStandAsTheyAre)
{
    const QString server = gateway().hostPort();
    const QString http = QStringLiteral("http://") + server;
    struct Case {
        int index;
        QString value;
    };
    const QList<Case> cases{
        {core::network::UrlTable::ImageBase, http + "/img"},
        {core::network::UrlTable::MainApiBase, http + "/main"},
        {core::network::UrlTable::InfluenceApiBase, http + "/influence"},
        {core::network::UrlTable::AnalystApiBase, http + "/analyst"},
        {core::network::UrlTable::DrivenEventBase, http + "/driven"},
        {core::network::UrlTable::WeChatPageBase, http + "/wx"},
        {core::network::UrlTable::ShareNewsPage, http + "/m/?type=share&newsId="},
        {core::network::UrlTable::ExplainExpertPage, http + "/m/?type=explain-expert"},
        {core::network::UrlTable::ExplainEffectPage, http + "/m/?type=explain-effect"},
        {core::network::UrlTable::GatewayHost, server},
        {core::network::UrlTable::Quotes, "quotes"},
        {core::network::UrlTable::GatewayTokenAccess, http + "/token/access"},
        {core::network::UrlTable::OpenPlatformToken, "oauth2/oauth2/token"},
        {core::network::UrlTable::AppTopInfos, "infos/appTopInfos"},
        {core::network::UrlTable::Users, "users"},
        {core::network::UrlTable::HotStocksPrefix, "hotStocks/"},
        {core::network::UrlTable::Reports, "reports"},
        {core::network::UrlTable::ReportsV2, "reports/V2"},
        {core::network::UrlTable::ReportDetail, "reports"},
        {core::network::UrlTable::F10CompanyProfile, "f10/gsgk"},
        {core::network::UrlTable::F10ControllingHolders, "f10/gdjc/kggd"},
        {core::network::UrlTable::F10CashFlow, "f10/cwts/xjllbzy"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(core::network::UrlTable::at(c.index), c.value);
    }
    // Every index below kCount resolves to a non-empty string, and kCount or a negative index
    // gives an empty string instead of failing.
    for (int index = 0; index < core::network::UrlTable::kCount; ++index)
        EXPECT_FALSE(core::network::UrlTable::at(index).isEmpty()) << index;
    EXPECT_TRUE(core::network::UrlTable::at(core::network::UrlTable::kCount).isEmpty());
    EXPECT_TRUE(core::network::UrlTable::at(-1).isEmpty());
}

TEST_F(UrlTableTest, WithoutAServerBasesPointAtTheDefaultLocalGateway)
{
    const ScopedVariable noServer("QUILLMERE_SERVER", QByteArray());
    const QString authority = QStringLiteral("127.0.0.1:%1").arg(core::network::UrlTable::kDefaultPort);
    EXPECT_EQ(core::network::UrlTable::at(core::network::UrlTable::MainApiBase), "http://" + authority + "/main");
    EXPECT_EQ(core::network::UrlTable::at(core::network::UrlTable::GatewayHost), authority);
    EXPECT_EQ(core::network::UrlTable::at(core::network::UrlTable::GatewayTokenAccess), "http://" + authority + "/token/access");
}

TEST_F(UrlTableTest, OneBaseOverriddenByNameWinsOverTheServer)
{
    // Each named override replaces one entry only: InfluenceApiBase still follows the gateway, and
    // the token address is built from the overridden gateway host.
    const ScopedVariable api("QUILLMERE_API_BASE", "http://api.example.test:81/v1");
    const ScopedVariable host("QUILLMERE_GATEWAY_HOST", "md.example.test:82");
    EXPECT_EQ(core::network::UrlTable::at(core::network::UrlTable::MainApiBase), QStringLiteral("http://api.example.test:81/v1"));
    EXPECT_EQ(core::network::UrlTable::at(core::network::UrlTable::InfluenceApiBase), gateway().baseUrl() + "/influence");
    EXPECT_EQ(core::network::UrlTable::at(core::network::UrlTable::GatewayTokenAccess), QStringLiteral("http://md.example.test:82/token/access"))
        << "the token address follows the gateway host";
}

TEST_F(UrlTableTest, RequestTypeChoosesTheBase)
{
    const QString http = gateway().baseUrl();
    EXPECT_EQ(client().getUrlByMethodName("themes", core::network::HttpClient::RequestTypeMain), http + "/main/themes");
    EXPECT_EQ(client().getUrlByMethodName("effects", core::network::HttpClient::RequestTypeInfluence),
              http + "/influence/effects");
    // A query in the method name is kept as it stands after the base.
    EXPECT_EQ(client().getUrlByMethodName("analysts?keyword=x", core::network::HttpClient::RequestTypeAnalyst),
              http + "/analyst/analysts?keyword=x");
    EXPECT_EQ(client().getUrlByMethodName("themes", 9), http + "/main/themes") << "any other type: the main API";
    // A negative type also falls back to the main API.
    EXPECT_EQ(client().getUrlByMethodName("themes", -1), http + "/main/themes");
}

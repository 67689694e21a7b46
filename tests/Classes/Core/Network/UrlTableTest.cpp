// Where requests go: the table of bases and paths, and the base of each request type.
#include "Classes/Core/Network/UrlTable.h"
#include "tests/Classes/Core/Network/NetworkTest.h"

namespace {

// Sets or clears an environment variable for one scope.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : _name(name)
        , _wasSet(qEnvironmentVariableIsSet(name))
        , _old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (_wasSet)
            qputenv(_name, _old);
        else
            qunsetenv(_name);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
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
        {QVNUrlTable::ImageBase, http + "/img"},
        {QVNUrlTable::MainApiBase, http + "/main"},
        {QVNUrlTable::InfluenceApiBase, http + "/influence"},
        {QVNUrlTable::AnalystApiBase, http + "/analyst"},
        {QVNUrlTable::DrivenEventBase, http + "/driven"},
        {QVNUrlTable::WeChatPageBase, http + "/wx"},
        {QVNUrlTable::ShareNewsPage, http + "/m/?type=share&newsId="},
        {QVNUrlTable::ExplainExpertPage, http + "/m/?type=explain-expert"},
        {QVNUrlTable::ExplainEffectPage, http + "/m/?type=explain-effect"},
        {QVNUrlTable::GatewayHost, server},
        {QVNUrlTable::Quotes, "quotes"},
        {QVNUrlTable::GatewayTokenAccess, http + "/token/access"},
        {QVNUrlTable::OpenPlatformToken, "oauth2/oauth2/token"},
        {QVNUrlTable::AppTopInfos, "infos/appTopInfos"},
        {QVNUrlTable::Users, "users"},
        {QVNUrlTable::HotStocksPrefix, "hotStocks/"},
        {QVNUrlTable::Reports, "reports"},
        {QVNUrlTable::ReportsV2, "reports/V2"},
        {QVNUrlTable::ReportDetail, "reports"},
        {QVNUrlTable::F10CompanyProfile, "f10/gsgk"},
        {QVNUrlTable::F10ControllingHolders, "f10/gdjc/kggd"},
        {QVNUrlTable::F10CashFlow, "f10/cwts/xjllbzy"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(QVNUrlTable::at(c.index), c.value);
    }
    for (int index = 0; index < QVNUrlTable::kCount; ++index)
        EXPECT_FALSE(QVNUrlTable::at(index).isEmpty()) << index;
    EXPECT_TRUE(QVNUrlTable::at(QVNUrlTable::kCount).isEmpty());
    EXPECT_TRUE(QVNUrlTable::at(-1).isEmpty());
}

TEST_F(UrlTableTest, WithoutAServerBasesPointAtTheDefaultLocalGateway)
{
    const ScopedVariable noServer("QUILLMERE_SERVER", QByteArray());
    const QString authority = QStringLiteral("127.0.0.1:%1").arg(QVNUrlTable::kDefaultPort);
    EXPECT_EQ(QVNUrlTable::at(QVNUrlTable::MainApiBase), "http://" + authority + "/main");
    EXPECT_EQ(QVNUrlTable::at(QVNUrlTable::GatewayHost), authority);
    EXPECT_EQ(QVNUrlTable::at(QVNUrlTable::GatewayTokenAccess), "http://" + authority + "/token/access");
}

TEST_F(UrlTableTest, OneBaseOverriddenByNameWinsOverTheServer)
{
    const ScopedVariable api("QUILLMERE_API_BASE", "http://api.example.test:81/v1");
    const ScopedVariable host("QUILLMERE_GATEWAY_HOST", "md.example.test:82");
    EXPECT_EQ(QVNUrlTable::at(QVNUrlTable::MainApiBase), QStringLiteral("http://api.example.test:81/v1"));
    EXPECT_EQ(QVNUrlTable::at(QVNUrlTable::InfluenceApiBase), gateway().baseUrl() + "/influence");
    EXPECT_EQ(QVNUrlTable::at(QVNUrlTable::GatewayTokenAccess), QStringLiteral("http://md.example.test:82/token/access"))
        << "the token address follows the gateway host";
}

TEST_F(UrlTableTest, RequestTypeChoosesTheBase)
{
    const QString http = gateway().baseUrl();
    EXPECT_EQ(client().getUrlByMethodName("themes", QVNNetWorkRequest::RequestTypeMain), http + "/main/themes");
    EXPECT_EQ(client().getUrlByMethodName("effects", QVNNetWorkRequest::RequestTypeInfluence),
              http + "/influence/effects");
    EXPECT_EQ(client().getUrlByMethodName("analysts?keyword=x", QVNNetWorkRequest::RequestTypeAnalyst),
              http + "/analyst/analysts?keyword=x");
    EXPECT_EQ(client().getUrlByMethodName("themes", 9), http + "/main/themes") << "any other type: the main API";
    EXPECT_EQ(client().getUrlByMethodName("themes", -1), http + "/main/themes");
}

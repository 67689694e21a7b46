#include "Classes/Themes/EventArticleScreen.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Guard.h"

#include <QUrl>

namespace themes {

namespace {

// Text for the page's markup, attributes (single-quoted) included.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(u'\'', QLatin1String("&#39;"));
}

} // namespace

EventArticleScreen::EventArticleScreen(QObject *parent)
    : core::baseui::BaseWebScreen(parent)
{
}

EventArticleScreen::~EventArticleScreen() = default;

QString EventArticleScreen::pageHtml(const headlines::HeadlineRecord &headline)
{
    const QString picture = QStringLiteral("%1/%2").arg(core::network::UrlTable::at(core::network::UrlTable::ImageBase), headline.imgKey);
    // The picture as wide as the page, in its own proportions; one that fails to load
    // leaves no box (an empty alt text and no set width: the engine draws it as an empty
    // inline box, not a frame a screen high above the title).
    return QStringLiteral("<body style='margin:0;'><div style='margin:0;padding:0;'>"
                          "<img src='%1' alt='' style='min-width:100%;max-width:100%' />"
                          "</div><div style='padding:5px 10px;'><h1 style='color:#000;font-size:25px;'>%2</h1>"
                          "<h5 style='color:#9e9e9e;font-size:12px;'>%3   %4   %5</h5>"
                          "<span style='color:#000;font-size:24px;'>%6</span></div></body>")
        .arg(escaped(picture), escaped(headline.title), escaped(headline.source),
             escaped(core::baseui::serverTimeText(headline.publishedAt, QStringLiteral("yyyy-MM-dd HH:mm"))), escaped(headline.author), headline.content);
}

void EventArticleScreen::viewDidLoad()
{
    core::baseui::BaseWebScreen::viewDidLoad();
    setTitle(QStringLiteral("驱动事件"));
    const QString token = core::storage::SettingsStore::getLoginToken();
    if (!token.isEmpty()) {
        const QUrl address(QStringLiteral("%1/%2").arg(core::network::UrlTable::at(core::network::UrlTable::MainApiBase),
                                                       core::network::UrlTable::at(core::network::UrlTable::TopicDetail)));
        webView()->setCookie(QString::fromLatin1(kTokenCookieName), QStringLiteral("\"%1\"").arg(token), address);
    } else {
        removeTokenCookies();
    }
    // The id is one path segment, whatever it holds.
    const QString address = QStringLiteral("%1/infos/topInfos/%2")
                                .arg(core::network::UrlTable::at(core::network::UrlTable::MainApiBase),
                                     QString::fromLatin1(QUrl::toPercentEncoding(_themeId)));
    _request.set(core::network::HttpClient::shareRequest().getWithUrlString(address, {}).subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            const QJsonValue payload = reply.value(QStringLiteral("payload"));
            if (!payload.isObject())
                return;
            const auto headline = foundation::mapModel<headlines::HeadlineRecord>(payload);
            if (!headline)
                return;
            _html = pageHtml(*headline);
            webView()->setHtml(_html, QUrl());
        }),
        [](const reactive::Error &) {}));
    showLoadingView();
}

} // namespace themes

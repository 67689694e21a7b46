#include "Classes/Themes/EventArticleScreen.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/HeadlineRecord.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "Platform/Foundation/ModelMapper.h"

#include <QPointer>
#include <QUrl>

namespace {

// Text for the page's markup, attributes (single-quoted) included.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(u'\'', QLatin1String("&#39;"));
}

QString publicationTime(const QString &publishedAt)
{
    DateFormatter formatter;
    formatter.setTimeZone(QTimeZone::utc());
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.sss'Z'"));
    const std::optional<QDateTime> at = formatter.dateFromString(publishedAt);
    if (!at)
        return {};
    formatter.setTimeZone(market_clock::zone());
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    return formatter.stringFromDate(*at);
}

} // namespace

QVNThemeWebVC::QVNThemeWebVC(QObject *parent)
    : QVNBaseWebViewController(parent)
{
}

QVNThemeWebVC::~QVNThemeWebVC() = default;

QString QVNThemeWebVC::pageHtml(const QVNHeadLineNewsModel &headline)
{
    const QString picture = QStringLiteral("%1/%2").arg(QVNUrlTable::at(QVNUrlTable::ImageBase), headline.imgKey);
    return QStringLiteral("<body style='margin:0;'><div style='margin:0;padding:0;'><img src='%1' style='width:100%' />"
                          "</div><div style='padding:5px 10px;'><h1 style='color:#000;font-size:25px;'>%2</h1>"
                          "<h5 style='color:#9e9e9e;font-size:12px;'>%3   %4   %5</h5>"
                          "<span style='color:#000;font-size:24px;'>%6</span></div></body>")
        .arg(escaped(picture), escaped(headline.title), escaped(headline.source),
             escaped(publicationTime(headline.publishedAt)), escaped(headline.author), headline.content);
}

void QVNThemeWebVC::viewDidLoad()
{
    QVNBaseWebViewController::viewDidLoad();
    setTitle(QStringLiteral("驱动事件"));
    const QString token = CustomUserDefault::getLoginToken();
    if (!token.isEmpty()) {
        const QUrl address(QStringLiteral("%1/%2").arg(QVNUrlTable::at(QVNUrlTable::MainApiBase),
                                                       QVNUrlTable::at(QVNUrlTable::TopicDetail)));
        webView()->setCookie(QString::fromLatin1(kTokenCookieName), QStringLiteral("\"%1\"").arg(token), address);
    } else {
        removeTokenCookies();
    }
    // The id is one path segment, whatever it holds.
    const QString address = QStringLiteral("%1/infos/topInfos/%2")
                                .arg(QVNUrlTable::at(QVNUrlTable::MainApiBase),
                                     QString::fromLatin1(QUrl::toPercentEncoding(_themeId)));
    QPointer<QVNThemeWebVC> weak(this);
    _request.set(QVNNetWorkRequest::shareRequest().getWithUrlString(address, {}).subscribe(
        [weak](const QJsonObject &reply) {
            if (!weak)
                return;
            const QJsonValue payload = reply.value(QStringLiteral("payload"));
            if (!payload.isObject())
                return;
            const auto headline = fnd::mapModel<QVNHeadLineNewsModel>(payload);
            if (!headline)
                return;
            weak->_html = pageHtml(*headline);
            weak->webView()->setHtml(weak->_html, QUrl());
        },
        [](const rx::Error &) {}));
    showLoadingView();
}

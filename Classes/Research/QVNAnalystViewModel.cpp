#include "Classes/Research/QVNAnalystViewModel.h"

#include "Classes/Core/Network/QVNNetWorkRequest.h"
#include "Classes/Core/Network/QVNUrlTable.h"
#include "Classes/Core/Storage/CustomUserDefault.h"

#include <QLoggingCategory>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcResearch, "quillmere.research")

QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

rx::Signal<QJsonObject> QVNAnalystViewModel::analystWords() const
{
    return QVNNetWorkRequest::shareRequest().getWithMethod(QStringLiteral("words"), {},
                                                           QVNNetWorkRequest::RequestTypeAnalyst);
}

rx::Signal<QJsonObject> QVNAnalystViewModel::searchAnalystKeyword(const QString &keyword) const
{
    // As a parameter the keyword is one encoded query value, the same "analysts?keyword="
    // on the wire, and a typed "&" or "#" cannot add parameters or cut the address.
    return QVNNetWorkRequest::shareRequest().getWithMethod(QStringLiteral("analysts"),
                                                           {{QStringLiteral("keyword"), keyword}},
                                                           QVNNetWorkRequest::RequestTypeAnalyst);
}

QString QVNAnalystViewModel::lookupAddress(const QString &input, const QString &token)
{
    return QStringLiteral("http://%1/kbspirit?input=%2&output=json&token=%3")
        .arg(QVNUrlTable::at(QVNUrlTable::GatewayHost), queryValue(input), queryValue(token));
}

rx::Signal<QVNWebSocketMessage> QVNAnalystViewModel::getStockF10SignalByiInput(const QString &input) const
{
    const QString address = lookupAddress(input, CustomUserDefault::getGatewayAccessToken());
    // The token is a credential of the gateway: the log shows where it goes, not what it is.
    qCInfo(lcResearch).noquote() << "code lookup" << lookupAddress(input, QString()) + QStringLiteral("<token>");
    return QVNNetWorkRequest::shareRequest().getWithUrlString(address, {}).map([](const QJsonObject &reply) {
        return fnd::mapModel<QVNWebSocketMessage>(reply).value_or(QVNWebSocketMessage());
    });
}

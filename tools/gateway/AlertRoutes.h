#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace gateway {

class Gateway;

// The maker's push switch and the alert messages its push host sends.
//
//   PUT /main/users  form "alarmDisabled" = 1 or 0, bearer login token required (401
//                    "unauthorized" without); "users/me" then shows the value.
//
// Alert messages go out on the push channel as {"aps":{"alert"}, "pushData": JSON text}
// of one message: categories 11 (price), 21 (strategy), 31 (announcement, with a
// "pdfUrl" on another host name of this server), 41 (general) and rules 1-7.
class AlertRoutes {
public:
    static constexpr char kUsersPath[] = "/main/users";
    // The host name of announcement documents: this server under another name, as a
    // vendor's document host is.
    static constexpr char kDocumentHost[] = "localhost";

    explicit AlertRoutes(Gateway &gateway);

    [[nodiscard]] bool alarmDisabled() const { return _alarmDisabled; }
    // How many switch requests were taken (authorized and well formed).
    [[nodiscard]] int alarmSettings() const { return _alarmSettings; }

    // One alert message of the stock `code` (a known code: its name; otherwise the code),
    // as "pushData" holds it, sent at `time` (seconds since 1970; none: now by the
    // gateway's clock). Category 31 carries an announcement text as its name and the
    // address of that announcement's document (index 1) as "pdfUrl".
    [[nodiscard]] QJsonObject alertMessage(qint64 messageType, qint64 policyType, const QString &code,
                                           const QString &price, std::optional<qint64> time = std::nullopt) const;
    // The notification carrying `message`, as the push host sends it.
    [[nodiscard]] static QJsonObject notification(const QJsonObject &message);
    // Sends alertMessage(...) to every connected push client; how many got it.
    int pushAlert(qint64 messageType, qint64 policyType, const QString &code, const QString &price,
                  std::optional<qint64> time = std::nullopt);

private:
    Gateway &_gateway;
    bool _alarmDisabled = false;
    int _alarmSettings = 0;
};

} // namespace gateway

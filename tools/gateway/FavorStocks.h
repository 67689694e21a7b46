#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace gw {

class Gateway;

// The maker's watch-list API of the one logged-in user ("Authorization: Bearer"
// with a token from issueLoginToken(); 401 otherwise):
//   GET    /main/users/favorStock                       {"message":"ok","payload":[{"eCode","iCode","name"}]}
//   POST   /main/users/favorStock  associatedKey=C      adds C at the top, {"message":"ok"}
//   DELETE /main/users/favorStock  associatedKeys[]=C…  removes them, {"message":"ok"}
// (form body or query). An unknown code is refused with {"message":"stockNotFound"}.
// The list starts empty; an entry's iCode is made up from the code's record id.
class FavorStocks
{
public:
    static constexpr char kPath[] = "/main/users/favorStock";

    explicit FavorStocks(Gateway &gateway);

    // The followed codes, in the order GET lists them.
    [[nodiscard]] QStringList codes() const;
    // Replaces the list (known codes only).
    void setCodes(const QStringList &codes);
    // The iCode the gateway gives a code.
    [[nodiscard]] QString iCodeOf(const QString &code) const;

    // Switches. A status other than 0 answers every call of the path with it and
    // {"message":"serverError"}, changing nothing. A message other than "ok"
    // answers adds and deletes with {"message": message}, changing nothing.
    void setFailStatus(int status) { _failStatus = status; }
    [[nodiscard]] int failStatus() const { return _failStatus; }
    void setReplyMessage(const QString &message) { _replyMessage = message; }
    [[nodiscard]] QString replyMessage() const { return _replyMessage; }

private:
    [[nodiscard]] QJsonArray payload() const;

    Gateway &_gateway;
    QStringList _codes;
    int _failStatus = 0;
    QString _replyMessage = QStringLiteral("ok");
};

} // namespace gw

#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace gateway {

class Gateway;

// The maker's watch-list API of the one logged-in user ("Authorization: Bearer"
// with a token from issueLoginToken(); 401 otherwise):
//   GET    /main/users/favorStock                       {"message":"ok","payload":[{"eCode","iCode","name"}]}
//   POST   /main/users/favorStock  associatedKey=C      adds C at the top, {"message":"ok"}
//   DELETE /main/users/favorStock  associatedKeys[]=C…  removes them, {"message":"ok"}
//   POST   /main/users/favorStock/setTop  associatedKey=C  moves a listed C to the top
// (form body or query). An unknown code is refused with {"message":"stockNotFound"}.
// Each login token has its own list, made from the seed on the token's first call
// (the seed is empty unless set; defaultSeed() is a list of stocks, an index and a
// suspended stock). An entry's iCode is made up from the code's record id.
class FavorStocks
{
public:
    static constexpr char kPath[] = "/main/users/favorStock";
    static constexpr char kSetTopPath[] = "/main/users/favorStock/setTop";
    // GET: a bare JSON array of headlines about the caller's list (one per listed
    // code, in list order, each naming its stock under "stocks" and one theme under
    // "themes"); [] without a login token.
    static constexpr char kRelatedNewsPath[] = "/main/api/users/getUserStockRelatedNews";
    // GET ?stockId=C: the maker's web page of a stock, an HTML page showing the code in
    // <p id="stock"> and the Cookie header it got in <p id="cookie">.
    static constexpr char kStockPagePath[] = "/site/stockDetails";

    explicit FavorStocks(Gateway &gateway);

    // The followed codes of the token that called last (the seed before any call),
    // in the order GET lists them.
    [[nodiscard]] QStringList codes() const;
    [[nodiscard]] QStringList codesOf(const QString &loginToken) const;
    // Replaces the seed and every token's list (known codes only).
    void setCodes(const QStringList &codes);
    // The list a token starts with, for tokens that have not called yet.
    void setSeed(const QStringList &codes);
    // SH600000, SZ000001, SZ300001, SH000001 and the market's suspended stock.
    [[nodiscard]] static QStringList defaultSeed();
    // Puts the known codes at the top of the token's list in the order given (a bulk upload).
    void bulkSync(const QString &loginToken, const QStringList &codes);
    // The iCode the gateway gives a code.
    [[nodiscard]] QString iCodeOf(const QString &code) const;

    // Switches. A status other than 0 answers every call of the path with it and
    // {"message":"serverError"}, changing nothing. A message other than "ok"
    // answers adds and deletes with {"message": message}, changing nothing.
    void setFailStatus(int status) { _failStatus = status; }
    [[nodiscard]] int failStatus() const { return _failStatus; }
    void setReplyMessage(const QString &message) { _replyMessage = message; }
    [[nodiscard]] QString replyMessage() const { return _replyMessage; }
    // A status other than 0 answers the related headlines with it and
    // {"message":"serverError"}.
    void setRelatedNewsFailStatus(int status) { _relatedNewsFailStatus = status; }
    // The headline the related-news reply makes for a listed code.
    [[nodiscard]] QJsonObject relatedHeadline(const QString &code, int n) const;

private:
    [[nodiscard]] QJsonArray payload(const QStringList &codes) const;
    [[nodiscard]] QStringList known(const QStringList &codes) const;
    QStringList &listOf(const QString &loginToken);

    Gateway &_gateway;
    QStringList _seed;
    QHash<QString, QStringList> _lists;
    QString _lastToken;
    int _failStatus = 0;
    int _relatedNewsFailStatus = 0;
    QString _replyMessage = QStringLiteral("ok");
};

} // namespace gateway

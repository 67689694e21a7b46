#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace gateway {

class Gateway;
struct Request;

// The maker's followed-theme API of each logged-in user ("Authorization: Bearer" with a
// token from issueLoginToken(); 401 otherwise) and the influence values of themes:
//   GET  /main/users/favorTheme/leadingStocks   {"message":"ok","payload":[{"theme":{...},"stock":{...}}]}
//   POST /main/users/favorTheme/setTop  associatedKey=C   moves a listed C to the top
//   POST, DELETE /main/users/favorTheme (served by SearchRoutes) change the caller's list
//        through follow() and unfollow()
//   GET  /influence/effects?rids=R1,R2,...   {"payload":[{"rid","effect","power","date",...}]}
//        one latest point per known rid (empty ids skipped)
//   GET  /influence/effects?rid=R&count=N    N daily points of R, oldest first, the last today
//        (the gateway's clock in Beijing; every calendar day counts)
// A theme is either one of the search's themes ("B$1001"...) or a concept block of the
// market ("B$993001"..., named as the block), whose quotes the market data serves.
// Each login token has its own list, made from the seed on the token's first call.
class FavorThemes
{
public:
    static constexpr char kListPath[] = "/main/users/favorTheme/leadingStocks";
    static constexpr char kSetTopPath[] = "/main/users/favorTheme/setTop";
    static constexpr char kEffectsPath[] = "/influence/effects";

    explicit FavorThemes(Gateway &gateway);

    // The theme record of an eCode (empty when unknown).
    [[nodiscard]] QJsonObject themeOf(const QString &eCode) const;
    // The followed eCodes of a token, in the order GET lists them.
    [[nodiscard]] QStringList codesOf(const QString &loginToken) const;
    // Replaces the seed and every token's list (known codes only).
    void setSeed(const QStringList &codes);
    // The influence value the gateway gives a record id on the day `daysAgo` before today.
    [[nodiscard]] static double effectOf(const QString &rid, int daysAgo = 0);

    // Puts the known themes at the top of the token's list in the order given (a bulk upload).
    void bulkSync(const QString &loginToken, const QStringList &eCodes);
    // Changes of the caller's list by the follow calls (ignored without a login token).
    void follow(const Request &request, const QString &eCode);
    void unfollow(const Request &request, const QStringList &eCodes);

    // Switches. A status other than 0 answers the list and set-top with it and
    // {"message":"serverError"}; without payload the list reply is {"message":"ok"} only.
    void setFailStatus(int status) { _failStatus = status; }
    void setPayloadMissing(bool missing) { _payloadMissing = missing; }
    // A status other than 0 answers "effects" with it.
    void setEffectsFailStatus(int status) { _effectsFailStatus = status; }

private:
    [[nodiscard]] QJsonObject entryOf(const QString &eCode) const;
    QStringList &listOf(const QString &loginToken);

    Gateway &_gateway;
    QStringList _seed;
    QHash<QString, QStringList> _lists;
    int _failStatus = 0;
    bool _payloadMissing = false;
    int _effectsFailStatus = 0;
};

} // namespace gateway

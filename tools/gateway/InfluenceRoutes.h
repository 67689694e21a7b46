#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace gateway {

class Gateway;

// The influence API's counts of a record's items by source type:
//   GET /influence/effects/<rid>/sourceTypeCount
//       {"payload":[{"source_type","sourceType","name","count"}]}, `count` as text
// Six source types ("微博" first), their counts made from the rid; the rid is what lies
// between "effects/" and the tail of the decoded path. The series and latest forms of "effects" are
// FavorThemes'.
class InfluenceRoutes {
public:
    static constexpr char kEffectsPrefix[] = "/influence/effects/";
    static constexpr char kSourceTypeTail[] = "/sourceTypeCount";
    static constexpr int kSourceTypes = 6;
    static constexpr int kManySourceTypes = 9;

    explicit InfluenceRoutes(Gateway &gateway);

    // The counts answered for a rid, as the reply's payload.
    [[nodiscard]] QJsonArray sourceTypesOf(const QString &rid) const;
    // The rids asked so far, decoded, in order.
    [[nodiscard]] QStringList askedRids() const { return _asked; }

    // Switches. Without payload the reply is {"message":"ok"} only; nine source types
    // instead of six; a status other than 0 answers with it and {"message":"serverError"}.
    void setPayloadMissing(bool missing) { _payloadMissing = missing; }
    void setNineSourceTypes(bool nine) { _nine = nine; }
    void setFailStatus(int status) { _failStatus = status; }

    // A theme of the market's concept blocks that the market data quotes, as a headline
    // names it ("name", "iCode", "eCode"); without iCode when `withICode` is false.
    [[nodiscard]] static QJsonObject quotedTheme(int index, bool withICode = true);

private:
    QStringList _asked;
    bool _payloadMissing = false;
    bool _nine = false;
    int _failStatus = 0;
};

} // namespace gateway

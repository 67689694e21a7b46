/*
 * Maps per-source counts of influence items and turns them into shares. sharesOf maps each payload
 * element, sums the counts read as whole numbers through countValue, then divides each count read
 * as a decimal by that sum. The two readings can differ for fractional counts.
 */
#include "Classes/Core/Models/InfluenceSourceCountRecord.h"

#include <QRegularExpression>

namespace core::models {

const foundation::FieldTable<InfluenceSourceCountRecord> &InfluenceSourceCountRecord::fields()
{
    using M = InfluenceSourceCountRecord;
    static const auto table = foundation::fields<M>(foundation::field("source_type", &M::source_type),
                                             foundation::field("sourceType", &M::sourceType), foundation::field("count", &M::count),
                                             foundation::field("name", &M::name));
    return table;
}

// Counts are whole numbers here, so the sum in sharesOf adds integers.
qint64 InfluenceSourceCountRecord::countValue() const
{
    // "2.5" counts 2, "12x" 12, "x" 0: the number at the start of the text, as a
    // C-style integer reading would take it.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    // The pattern is built once and reused. Leading spaces and a sign are accepted, so " -3"
    // counts -3.
    const QRegularExpressionMatch match = leading.match(count);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

namespace {

double decimalOf(const QString &text)
{
    // Reads the longest leading decimal, exponent included: "1.5e2" gives 150, ".5" gives 0.5,
    // "abc" gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

} // namespace

QList<InfluenceSourceCountRecord> InfluenceSourceCountRecord::sharesOf(const QJsonArray &payload)
{
    QList<InfluenceSourceCountRecord> rows;
    for (const QJsonValue value : payload) {
        if (auto row = foundation::mapModel<InfluenceSourceCountRecord>(value))
            rows.append(*row);
    }
    qint64 sum = 0;
    for (const InfluenceSourceCountRecord &row : rows)
        sum += row.countValue();
    // A zero sum would divide by zero, so 1 is used instead.
    const double divisor = sum == 0 ? 1.0 : double(sum);
    for (InfluenceSourceCountRecord &row : rows)
        row.rate = decimalOf(row.count) / divisor;
    return rows;
}

} // namespace core::models

/*
 * Read helpers over a parsed Request. They search the header, query and form lists linearly. Query
 * values are decoded on the way out, because the query keeps its raw encoding.
 */
#include "tools/gateway/Request.h"

namespace gateway {

QByteArray Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        // Names match without regard to case, and the first match wins, so later duplicates are
        // never returned.
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString Request::queryValue(const QString &name) const
{
    // FullyDecoded turns the stored percent-encoding into plain text.
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

bool Request::hasQueryValue(const QString &name) const
{
    return query.hasQueryItem(name);
}

QString Request::formValue(const QString &name) const
{
    // Exact-case match; only the first field is returned, and formValues collects repeats such as
    // "associatedKeys[]".
    for (const auto &[key, value] : form) {
        if (key == name)
            return value;
    }
    return {};
}

QStringList Request::formValues(const QString &name) const
{
    QStringList values;
    for (const auto &[key, value] : form) {
        if (key == name)
            values.append(value);
    }
    return values;
}

QString Request::bearerToken() const
{
    static const QByteArray kScheme = "bearer ";
    const QByteArray value = header("Authorization").trimmed();
    // The scheme is matched in lower case, so "BEARER x" is accepted. A header of just "Bearer" is
    // too short after trimming and gives a null text.
    if (value.size() <= kScheme.size() || !value.toLower().startsWith(kScheme))
        return {};
    return QString::fromUtf8(value.mid(kScheme.size()).trimmed());
}

} // namespace gateway

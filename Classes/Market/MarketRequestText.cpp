/*
 * Pure text helpers for gateway request queries: comma-terminated code lists, sort field and
 * direction codes, and escaping of values placed in a query.
 */
#include "Classes/Market/MarketRequestText.h"

namespace market {

namespace request_text {

const QString &allAShareBlock()
{
    static const QString block = QStringLiteral("股票\\\\市场分类\\\\全部A股");
    return block;
}

QString codeList(const QStringList &codes)
{
    QString list;
    // {"A","B"} gives "A,B," and an empty list gives an empty string.
    for (const QString &code : codes)
        list += code + QLatin1Char(',');
    return list;
}

QString sortField(int mainSortType)
{
    switch (mainSortType) {
    case 0:
        return QStringLiteral("ZhangDie");
    case 2:
        return QStringLiteral("ZuiXinJia");
    case 3:
        return QStringLiteral("ZhangFu");
    case 4:
        return QStringLiteral("FenZhongZhangFu5");
    default:
        // Code 1 and any code not listed give an empty field.
        return QString();
    }
}

QString sortDirection(int sortType)
{
    if (sortType == 1)
        return QStringLiteral("true");
    if (sortType == 0)
        return QStringLiteral("false");
    return QString();
}

QString queryValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    // Only these seven characters are escaped, commas are left as they are; "%" is escaped too, so
    // "%20" in a value becomes "%2520" instead of being read as a space.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '&': out += QLatin1String("%26"); break;
        case '=': out += QLatin1String("%3D"); break;
        case '#': out += QLatin1String("%23"); break;
        case '?': out += QLatin1String("%3F"); break;
        case '+': out += QLatin1String("%2B"); break;
        case ' ': out += QLatin1String("%20"); break;
        default: out += c;
        }
    }
    return out;
}

QString encodedCodeList(const QStringList &codes)
{
    QStringList encoded;
    encoded.reserve(codes.size());
    for (const QString &code : codes)
        encoded.append(queryValue(code));
    return codeList(encoded);
}

} // namespace request_text

} // namespace market

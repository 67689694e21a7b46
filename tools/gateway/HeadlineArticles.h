#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace gateway {

class Gateway;

// The article side of the made-up headlines, applied to each record as it is built:
//   - "content" names the headline's stocks and their six-digit codes (twice each), and
//     carries a picture whose address holds the first code; a headline without stocks
//     gets a body naming none. The picture's address is absolute on the gateway's image
//     host once the gateway listens (served()), as the app loads the body with no base
//     address;
//   - "author" on every record; every sixth record (index 4 of a day, 10, ...) has no
//     "smallImgKey";
//   - the record markupHeadlineId() holds "<", "&" and both quotes in its title, source
//     and author.
// Routes:
//   GET /wx/top-infos/<id>   the WeChat page of a headline: its id in <p id="newsId"> and
//                            the Cookie header it got in <p id="cookie">
class HeadlineArticles {
public:
    HeadlineArticles() = delete;

    [[nodiscard]] static QString markupHeadlineId() { return QStringLiteral("t01n5"); }
    [[nodiscard]] static QString markupTitle() { return QStringLiteral("<b>\"A&B\"</b> 'quoted' & more"); }
    [[nodiscard]] static QString markupSource() { return QStringLiteral("R&D <news> \"wire\""); }
    [[nodiscard]] static QString markupAuthor() { return QStringLiteral("O'Neil & <Co>"); }

    // The body of a headline: names and codes of `stocks` in text, the first code in an
    // <img src>, "<pictureBase>chart-<code>.png".
    [[nodiscard]] static QString body(const QString &id, const QJsonArray &stocks, const QString &pictureBase = {});
    // `headline` as the maker's API sends it from the gateway at `baseUrl`: the picture of
    // its body on the gateway's image host ("<baseUrl>/img/chart-<code>.png", a PNG).
    [[nodiscard]] static QJsonObject served(QJsonObject headline, const QString &baseUrl);
    // Sets "content" and "author", takes "smallImgKey" away from every sixth record and
    // fills the markup headline; `index` counts every headline from day 0 on.
    static void complete(QJsonObject &headline, int index);

    static void install(Gateway &gateway);
};

} // namespace gateway

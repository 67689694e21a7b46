#pragma once

#include "Classes/WatchList/SearchResultCell.h"

namespace themes {

// One theme of the theme search: name, code, "已加入" when followed, and the follow
// button.
class ThemeSearchCell : public watchlist::SearchResultCell {
    Q_OBJECT
public:
    explicit ThemeSearchCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // A ThemeRecord.
    void configureCell(const QVariant &model) override;
    // The code shown for an eCode: what follows the first "B$", else the eCode whole.
    [[nodiscard]] static QString displayCode(const QString &eCode);

protected:
    void layoutTexts(qreal width, qreal height) override;
};

} // namespace themes

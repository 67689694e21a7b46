#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/UI/Label.h"
#include "Classes/StockDetail/F10HolderCountListRecord.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <optional>

namespace stockdetail {


// The row of the "股本股东" page: the share capital (gbgdView, 120 high), the
// holder counts of the last four reporting dates and the top-ten holders of the
// latest period. The second and third sections are made once and their rows are
// made again on each configuration.
//
// The top ten are the first ten of the largest-first list, and the section's title
// names the period they belong to.
class F10ShareholderCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "shareholder";
    static constexpr qreal kCapitalHeight = 120;
    static constexpr qreal kHolderRowTop = 55;
    static constexpr qreal kHolderRowStep = 19;
    static constexpr qreal kTopTenFirstRow = 58;
    static constexpr qreal kTopTenRowGap = 5;
    static constexpr int kMostHolders = 10;
    static constexpr int kMostCountDates = 4;

    explicit F10ShareholderCell(QWidget *parent = nullptr);

    void configureCell(const std::optional<QList<QJsonObject>> &list);
    void configureSJKZRCell(const std::optional<QList<QJsonObject>> &list);
    void configureCGBLCell(const std::optional<QList<QJsonObject>> &list);
    void configureGDHSCell(const std::optional<QList<F10HolderCountListRecord>> &list);
    void addshareholderNumberView();
    void addannalsView();
    void layoutBackViewFrame();

    [[nodiscard]] static QString capitalStr(const QString &value);
    [[nodiscard]] static QString capitalStr2(const QString &value);
    [[nodiscard]] static QString addBFBstr(const QString &value);

    [[nodiscard]] double shareholderHeight() const { return _shareholderHeight; }
    [[nodiscard]] double annalsViewHeight() const { return _annalsViewHeight; }
    [[nodiscard]] ui::View *shareholderNumberView() const { return _shareholderNumberView; }
    [[nodiscard]] ui::View *annalsView() const { return _annalsView; }
    [[nodiscard]] ui::Label *annalsTitleLabel() const { return _annalsTitle; }
    // Four labels per holder-count row (date, count, change, average), three per
    // holder (name, stake, change).
    [[nodiscard]] QList<ui::Label *> arrgdhsLabels() const { return _arrgdhsLabels; }
    [[nodiscard]] QList<ui::Label *> arrsdgdModels() const { return _arrsdgdModels; }

    ui::View *gbgdView = nullptr;
    ui::Label *zgb = nullptr;
    ui::Label *ltgf = nullptr;
    ui::Label *sjkzr = nullptr;
    ui::Label *kggd = nullptr;
    ui::Label *cgbl = nullptr;

private:
    ui::Label *makeLabel(ui::View *section, int size, const QColor &color, Qt::Alignment alignment);
    static void clear(QList<ui::Label *> &labels);

    QPointer<ui::View> _shareholderNumberView;
    QPointer<ui::View> _annalsView;
    QPointer<ui::Label> _annalsTitle;
    QList<ui::Label *> _arrgdhsLabels;
    QList<ui::Label *> _arrsdgdModels;
    double _shareholderHeight = 0;
    double _annalsViewHeight = 0;
};

} // namespace stockdetail

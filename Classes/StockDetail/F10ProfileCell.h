#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Platform/UI/Label.h"
#include "Classes/StockDetail/F10CompanyProfileRecord.h"
#include "Classes/StockDetail/F10BusinessMixListRecord.h"
#include "Classes/StockDetail/F10DividendListRecord.h"
#include "Classes/StockDetail/F10ManagerListRecord.h"
#include "Platform/Reactive/Disposable.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace stockdetail {


// The row of the "简况" page: four stacked sections, the company facts (nine labels
// tagged 1 to 9 in introductionView), the main business (business scope and revenue
// by business line), the dividends of the last four plans, and the first five
// managers. The rows of the three lists are labels the cell makes and places; each
// configuration removes the rows it made before.
//
// The stock screen calls the configure operations in the order main business,
// dividends, facts, management; the main-business height uses the profile of the
// same pass, so the facts lay the sections out again.
class F10ProfileCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "Introduction";
    // The facts section's height; the page's row height leaves 406 points (with the
    // main business's 90 and the two list sections' 60) for it.
    static constexpr qreal kIntroductionHeight = 256;
    static constexpr qreal kListTop = 60;
    static constexpr qreal kLineStep = 19;
    static constexpr qreal kBusinessStep = 17;
    static constexpr int kWebLabelTag = 9;

    explicit F10ProfileCell(QWidget *parent = nullptr);

    void configureCell(const std::optional<QList<F10CompanyProfileRecord>> &list);
    void configureBusinessMixCell(const std::optional<QList<F10BusinessMixListRecord>> &list);
    void configurefhkgCell(const std::optional<QList<F10DividendListRecord>> &list);
    void configuregsggCell(const std::optional<QList<F10ManagerListRecord>> &list);
    // Stacks the four sections and places the main-business rows under their headers.
    void layoutBackView();

    [[nodiscard]] static QString capitalStr(const QString &value, const QString &rightStr);
    [[nodiscard]] static QString fhkgDateStr(const QString &date);

    // Opens "http://" + the website label's text in the browser (what a tap on it does).
    void openWebsite();

    [[nodiscard]] double zyyw() const { return _zyyw; }
    [[nodiscard]] double fhkg() const { return _fhkg; }
    [[nodiscard]] double gsgg() const { return _gsgg; }
    [[nodiscard]] const std::optional<F10CompanyProfileRecord> &bassModel() const { return _bassModel; }
    [[nodiscard]] QList<ui::Label *> businessLineLabels() const { return _businessLineLabels; }
    [[nodiscard]] QList<ui::Label *> dividendNameLabels() const { return _dividendNameLabels; }
    [[nodiscard]] QList<ui::Label *> managerLabels() const { return _managerLabels; }

    ui::View *introductionView = nullptr;
    ui::View *constituteView = nullptr;
    ui::View *partView = nullptr;
    ui::View *manageView = nullptr;
    ui::Label *mainBusinessLabel = nullptr;
    ui::Label *chanPinName = nullptr;
    ui::Label *incomeLabel = nullptr;
    ui::Label *webLabel = nullptr;

private:
    void buildIntroduction(qreal width);
    void buildListSection(ui::View *section, const QString &title, const QStringList &headers, qreal width);
    ui::Label *rowLabel(ui::View *section, Qt::Alignment alignment, const QColor &color);
    void updateMainBusinessHeight();
    static void clear(QList<ui::Label *> &labels);

    std::optional<F10CompanyProfileRecord> _bassModel;
    double _zyyw = 0;
    double _fhkg = kListTop;
    double _gsgg = kListTop;
    QPointer<ui::Label> _fhkgLabel;
    QPointer<ui::Label> _gsggLabel;
    QList<ui::Label *> _businessLineLabels;  // name, revenue, name, revenue...
    QList<ui::Label *> _dividendNameLabels;
    QList<ui::Label *> _managerLabels;
    reactive::CompositeDisposable _disposables;  // keep last
};

} // namespace stockdetail

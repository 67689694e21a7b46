#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Classes/Research/AnalystReportRecord.h"
#include "Classes/Research/LegacyReportRecord.h"

#include "Platform/UI/TextView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ScrollView.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace ui {
class Label;
class ScrollView;
class TextView;
class View;
}

namespace research { // namespace ui

// "研报详情": one research report's title, institute, date, author and abstract. The
// abstract grows with its text; the page scrolls when it is long.
class ReportDetailScreen : public core::baseui::BaseScreen {
    Q_OBJECT
public:
    static constexpr qreal kTitleBlockExtra = 65;

    explicit ReportDetailScreen(QObject *parent = nullptr);
    ~ReportDetailScreen() override;

    [[nodiscard]] qint64 qmxReportId() const { return _qmxReportId; }
    void setQmxReportId(qint64 reportId) { _qmxReportId = reportId; }
    // Set by the first-version judgment page; its report id wins over qmxReportId.
    void setHotDetailModel(const LegacyReportRecord &model) { _hotDetailModel = model; }
    // The id as sent: a decimal number with six digits after the point.
    [[nodiscard]] QString qmxReportIdStr() const { return _qmxReportIdStr; }
    [[nodiscard]] static QString reportIdText(qint64 reportId);

    [[nodiscard]] ui::View *titleView() const { return _titleView; }
    [[nodiscard]] ui::Label *titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label *sourceLabel() const { return _sourceLabel; }
    [[nodiscard]] ui::Label *dateLabel() const { return _dateLabel; }
    [[nodiscard]] ui::Label *rememberLabel() const { return _rememberLabel; }
    [[nodiscard]] ui::ScrollView *baseScroll() const { return _baseScroll; }
    [[nodiscard]] ui::TextView *textView() const { return _textView; }
    // Never: the abstract is read-only.
    [[nodiscard]] bool textViewShouldBeginEditing() const { return false; }
    // The height of `text` in the system font of `fontSize` within `width` less 16, plus 16.
    [[nodiscard]] static qreal heightForText(const QString &text, qreal fontSize, qreal width);

protected:
    void viewDidLoad() override;

private:
    void reportArrived(const AnalystReportRecord &report);
    void placeTextView();

    qint64 _qmxReportId = 0;
    std::optional<LegacyReportRecord> _hotDetailModel;
    QString _qmxReportIdStr;
    QPointer<ui::View> _titleView;
    QPointer<ui::Label> _titleLabel;
    QPointer<ui::Label> _sourceLabel;
    QPointer<ui::Label> _dateLabel;
    QPointer<ui::Label> _rememberLabel;
    QPointer<ui::ScrollView> _baseScroll;
    QPointer<ui::TextView> _textView;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace research

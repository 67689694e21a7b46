#pragma once

#include "Classes/Core/Models/IpoRecord.h"
#include "Classes/Market/IpoCalendarLayout.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace market {

// One day of the IPO calendar: a coloured date block with the weekday, the day's
// subscription (name and code) or "双休日休市" on a weekend, and a clock at the right
// edge. What it shows is computed for its size (calendar_card); paint only draws it.
class IpoCalendarCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr char kIdentifier[] = "IpoCalendarCell";

    explicit IpoCalendarCell(const QString &reuseIdentifier = QLatin1String(kIdentifier),
                                     QWidget *parent = nullptr);

    // Set before setupCellWithDate().
    void setDayType(int dayType) { _dayType = dayType; }
    [[nodiscard]] int dayType() const { return _dayType; }
    void setupCellWithDate(const QString &dateString, const std::optional<core::models::IpoRecord> &model);

    [[nodiscard]] QString dateString() const { return _dateString; }
    [[nodiscard]] const std::optional<core::models::IpoRecord> &stockModel() const { return _stockModel; }
    [[nodiscard]] ui::Button *clockButton() const { return _clockButton; }
    // Taps of the clock. A data source subscribes into reuseDisposables(), so a day's
    // listener ends when the cell is handed out for another day.
    [[nodiscard]] reactive::Signal<reactive::Unit> clockSignal() const;
    // What the card shows at its present size.
    [[nodiscard]] const calendar_card::CalendarCardLayout &card() const { return _card; }

protected:
    void layoutSubviews() override;
    void paint(QPainter &painter) override;

private:
    void recompute();
    static void fillMarkBackGroundWithRect(QPainter &painter, const calendar_card::CalendarCardTag &tag);

    QString _dateString;
    std::optional<core::models::IpoRecord> _stockModel;
    int _dayType = 0;
    calendar_card::CalendarCardLayout _card;
    QPointer<ui::Button> _clockButton;
};

} // namespace market

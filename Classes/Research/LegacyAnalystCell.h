/*
 * Declares the first-version analyst card. It is a fixed-height row whose subviews are all made in
 * the constructor and exposed through accessors under the names the screen uses. Each child is
 * held by a QPointer, so an accessor returns null once its widget has been deleted instead of
 * leaving a dangling pointer. A single configureCell call rewrites every data label from one
 * record, which suits reuse.
 */
#pragma once

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Research/LegacyAnalystRecord.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"
#include "Classes/Research/LegacyAnalystCardView.h"

#include <QPointer>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}

namespace research {

class LegacyAnalystCardView; // namespace ui

// The first-version analyst card: portrait, name, rank, certificate, institute,
// accuracy, and the best and worst recommended stocks on a two-tone panel.
class LegacyAnalystCell : public core::baseui::BaseListCell {
    Q_OBJECT
public:
    // The default reuse identifier; the ranking screen dequeues cells with this same string.
    static inline const QString kIdentifier = QStringLiteral("cell");
    // Shared by the screen's uniform row height and the card's own frame (kRowHeight − 10 = 210),
    // so the two must change together.
    static constexpr qreal kRowHeight = 220;

    explicit LegacyAnalystCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // Rewrites every data label and the photo, so a reused cell shows nothing of the previous
    // analyst.
    void configureCell(const LegacyAnalystRecord &analyst);

    ui::View *backGroundView() const { return _backGroundView; }
    // Returns the portrait view under the screen's name for it.
    ui::ImageView *analystPerformersImage() const { return _photo; }
    ui::Label *analystName() const { return _name; }
    ui::Label *analystRank() const { return _rank; }
    ui::Label *analystCreNum() const { return _creNum; }
    ui::Label *analystInstitute() const { return _institute; }
    ui::Label *analystWinRate() const { return _winRate; }
    ui::Label *sNameMax() const { return _sNameMax; }
    ui::Label *sCodeMax() const { return _sCodeMax; }
    ui::Label *maxRate() const { return _maxRate; }
    ui::Label *sNameMin() const { return _sNameMin; }
    ui::Label *sCodeMin() const { return _sCodeMin; }
    ui::Label *minRate() const { return _minRate; }
    LegacyAnalystCardView *winView() const { return _winView; }
    ui::Button *stockBtn() const { return _stockBtn; }

private:
    // QPointer fields turn null if the parent view deletes the child first.
    QPointer<ui::View> _backGroundView;
    QPointer<ui::ImageView> _photo;
    QPointer<ui::Label> _name;
    QPointer<ui::Label> _rank;
    QPointer<ui::Label> _creNum;
    QPointer<ui::Label> _institute;
    QPointer<ui::Label> _winRate;
    QPointer<ui::Label> _sNameMax;
    QPointer<ui::Label> _sCodeMax;
    QPointer<ui::Label> _maxRate;
    QPointer<ui::Label> _sNameMin;
    QPointer<ui::Label> _sCodeMin;
    QPointer<ui::Label> _minRate;
    QPointer<LegacyAnalystCardView> _winView;
    QPointer<ui::Button> _stockBtn;
};

} // namespace research

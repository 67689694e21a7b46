#pragma once

#include "Platform/UI/View.h"

namespace research {

// The two-tone backing of the first-version analyst card: light grey, its upper half
// dark, with rounded corners.
class LegacyAnalystCardView : public ui::View {
    Q_OBJECT
public:
    explicit LegacyAnalystCardView(QWidget *parent = nullptr);

protected:
    void paint(QPainter &painter) override;
};

} // namespace research

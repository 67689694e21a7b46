#pragma once

#include "Platform/UI/View.h"

// The two-tone backing of the first-version analyst card: light grey, its upper half
// dark, with rounded corners.
class QVNAnalystVIew : public ui::View {
    Q_OBJECT
public:
    explicit QVNAnalystVIew(QWidget *parent = nullptr);

protected:
    void paint(QPainter &painter) override;
};

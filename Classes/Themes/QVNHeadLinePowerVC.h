#pragma once

#include "Classes/Core/BaseUI/QVNBaseVC.h"

#include <QJsonArray>
#include <QString>

#include <optional>

// A headline's influence screen. For now it keeps what its opener sets and shows the
// title; its charts and lists come with the influence screens.
class QVNHeadLinePowerVC : public QVNBaseVC {
    Q_OBJECT
public:
    explicit QVNHeadLinePowerVC(QObject *parent = nullptr);

    QString newsId;
    QString headlineTitle;
    QString time;                     // the headline's "publishedAt"
    std::optional<double> effectSum;  // web-wide influence, mode 0
    int powerType = 0;                // 0 web-wide influence, 1 related themes, 2 related stocks
    QJsonArray dataSource;            // themes (1) or stocks (2), as records

protected:
    void viewDidLoad() override;
};

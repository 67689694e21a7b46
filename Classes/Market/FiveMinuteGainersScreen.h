#pragma once

#include "Classes/Market/GainersScreen.h"

// "5分钟涨幅": every A-share ranked by its five-minute change (id 12, pushed).
class QVNMore5MinZhangFuVC : public QVNMoreZhangFuVC {
    Q_OBJECT
public:
    explicit QVNMore5MinZhangFuVC(QObject *parent = nullptr);
};

#pragma once

#include "Classes/Core/BaseUI/QVNBaseVC.h"
#include "Classes/Headlines/QVNHeadLineNewsModel.h"

#include <QList>

// The article pager over a list of headlines, opened on one of them. For now it only
// keeps what its opener gives it and shows the title; its pages come with the
// headlines screens.
class QVNHeadLineWebVC : public QVNBaseVC {
    Q_OBJECT
public:
    explicit QVNHeadLineWebVC(QObject *parent = nullptr);

    QString strNewsId;
    QList<QVNHeadLineNewsModel> arrNewsModels;
    qint64 curIndex = 0;
    int webRequestType = 0; // 0: the article pages of the list

protected:
    void viewDidLoad() override;
};

#pragma once

#include "Classes/Core/BaseUI/QVNBaseVC.h"
#include "Classes/Research/QVNAnalyst2Model.h"

// The page of one analyst, titled with the analyst's name. For now it shows nothing
// else; its lists come with the research screens.
class QVNAnalystDetailViewController : public QVNBaseVC {
    Q_OBJECT
public:
    explicit QVNAnalystDetailViewController(QObject *parent = nullptr);

    [[nodiscard]] const QVNAnalyst2Model &analystModel() const { return _analystModel; }
    void setAnalystModel(const QVNAnalyst2Model &model);

protected:
    void viewDidLoad() override;

private:
    QVNAnalyst2Model _analystModel;
};

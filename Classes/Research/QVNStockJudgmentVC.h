#pragma once

#include "Classes/Core/BaseUI/QVNBaseVC.h"

// The analysts' judgment of one stock. For now it only keeps its code; its lists come
// with the research screens.
class QVNStockJudgmentVC : public QVNBaseVC {
    Q_OBJECT
public:
    explicit QVNStockJudgmentVC(QObject *parent = nullptr);

    // Six digits, or a market-prefixed code of which the last six characters are kept.
    [[nodiscard]] QString code() const { return _code; }
    void setCode(const QString &code);

protected:
    void viewDidLoad() override;

private:
    QString _code;
};

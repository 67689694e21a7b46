#pragma once

#include "Platform/UI/ViewController.h"

#include <QString>

// The screen of one stock.
class QVNStockDetailViewController : public ui::ViewController {
    Q_OBJECT

public:
    explicit QVNStockDetailViewController(QObject *parent = nullptr);

    [[nodiscard]] QString sName() const { return _sName; }
    void setSName(const QString &name) { _sName = name; }
    // The market-prefixed code, such as "SH600000".
    [[nodiscard]] QString sCode() const { return _sCode; }
    void setSCode(const QString &code) { _sCode = code; }

private:
    QString _sName;
    QString _sCode;
};

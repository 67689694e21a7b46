/*
 * Declares the theme screen. Its name and code are Qt properties, so they can be written and read
 * by name through the meta-object system, and writing the name also retitles the screen.
 */
#pragma once

#include "Platform/UI/ViewController.h"

#include <QString>

// The screen of one theme, titled with its name.
class QVNThemeDetailVC : public ui::ViewController {
    Q_OBJECT
    Q_PROPERTY(QString sName READ sName WRITE setSName)
    Q_PROPERTY(QString sCode READ sCode WRITE setSCode)

public:
    explicit QVNThemeDetailVC(QObject *parent = nullptr);

    [[nodiscard]] QString sName() const { return _sName; }
    // Goes through the .cpp so the title follows the name; sCode is only stored.
    void setSName(const QString &sName);
    [[nodiscard]] QString sCode() const { return _sCode; }
    void setSCode(const QString &sCode) { _sCode = sCode; }

private:
    QString _sName;
    QString _sCode;
};

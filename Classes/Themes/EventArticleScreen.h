#pragma once

#include "Classes/Core/BaseUI/BaseWebScreen.h"

namespace headlines { class HeadlineRecord; }

namespace themes {

// The article page of a driven event: the headline fetched by its id and shown as a
// small HTML page (picture, title, source, time, author, body).
class EventArticleScreen : public core::baseui::BaseWebScreen {
    Q_OBJECT
    Q_PROPERTY(QString themeId READ themeId WRITE setThemeId)
public:
    explicit EventArticleScreen(QObject *parent = nullptr);
    ~EventArticleScreen() override;

    [[nodiscard]] QString themeId() const { return _themeId; }
    void setThemeId(const QString &themeId) { _themeId = themeId; }

    // The page of a headline. The body is the server's HTML; every other field is
    // escaped, so it can only ever be text.
    [[nodiscard]] static QString pageHtml(const headlines::HeadlineRecord &headline);
    // The page last handed to the web view (empty before the reply).
    [[nodiscard]] const QString &html() const { return _html; }

protected:
    void viewDidLoad() override;

private:
    QString _themeId;
    QString _html;
    reactive::SerialDisposable _request; // keep last
};

} // namespace themes

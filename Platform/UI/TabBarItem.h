#pragma once

#include "Platform/UI/Image.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

namespace ui {

// What a tab shows in the tab bar. Images are drawn in their own colours.
class TabBarItem : public QObject {
    Q_OBJECT
public:
    enum class State { Normal, Selected };

    explicit TabBarItem(QObject *parent = nullptr);

    [[nodiscard]] QString title() const { return _title; }
    void setTitle(const QString &title);
    [[nodiscard]] Image image() const { return _image; }
    void setImage(const Image &image);
    // Falls back to image() when not set.
    [[nodiscard]] Image selectedImage() const { return _selectedImage.isNull() ? _image : _selectedImage; }
    void setSelectedImage(const Image &image);
    [[nodiscard]] QColor titleColor(State state) const;
    void setTitleColor(const QColor &color, State state);
    [[nodiscard]] QFont titleFont() const { return _font; }
    void setTitleFont(const QFont &font);

Q_SIGNALS:
    // For the tab bar: something it shows has changed.
    void changed();

private:
    QString _title;
    Image _image;
    Image _selectedImage;
    QColor _normalColor;
    QColor _selectedColor;
    QFont _font;
};

} // namespace ui

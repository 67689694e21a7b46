/*
 * Sizes the keyboard view at construction: full screen width, kHeightRatio of screen height.
 */
#include "Classes/WatchList/CodeKeyboardView.h"

#include "Platform/UI/Screen.h"

namespace watchlist {

CodeKeyboardView::CodeKeyboardView(QWidget *parent)
    : ui::View(parent)
{
    setFrame(0, 0, ui::Screen::width(), ui::Screen::height() * float(kHeightRatio));
}

} // namespace watchlist

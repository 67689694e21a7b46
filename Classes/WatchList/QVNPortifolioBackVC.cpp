#include "Classes/WatchList/QVNPortifolioBackVC.h"

QVNPortifolioBackVC::QVNPortifolioBackVC(QObject *parent)
    : ui::ViewController(parent)
{
}

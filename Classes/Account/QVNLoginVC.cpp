#include "Classes/Account/QVNLoginVC.h"

QVNLoginVC::QVNLoginVC(QObject *parent)
    : ui::ViewController(parent)
{
}

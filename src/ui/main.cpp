/*
 * Starts Qt, shows the main window and runs its event loop.
 */
#include "mainfrm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("function-graphs"));
    MainFrm window;
    window.show();
    return QApplication::exec();
}

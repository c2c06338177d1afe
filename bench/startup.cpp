// Starts the program as it starts for a user (the application, the window, show) and
// ends as soon as the first plot is complete and the window has been painted once.
// Run with QT_QPA_PLATFORM=offscreen to time start-up without a display.
#include "desktop/mainfrm.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("function-graphs"));
    MainFrm window;
    window.show(); // lays out and draws the first plot
    QTimer::singleShot(0, &app, &QCoreApplication::quit); // after the pending paint
    return QApplication::exec();
}

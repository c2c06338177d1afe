#include "mainfrm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("function-graphs"));
    // Ties the window to its desktop entry and AppStream metadata, for the icon and the
    // launcher on shells that go by the application's id.
    QGuiApplication::setDesktopFileName(QStringLiteral(FG_APP_ID));
    MainFrm window;
    window.show();
    return QApplication::exec();
}

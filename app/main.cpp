#include "core/messagelog.h"
#include "window/VidudIdiz.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // First, so that even Qt's own start-up messages reach the log.
    messagelog::install();
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));

    QApplication app(argc, argv);
    messagelog::deleteLogFile();

    int result = 0;
    {
        VidudIdiz window;
        window.show();
        result = app.exec();
    }
    return result;
}

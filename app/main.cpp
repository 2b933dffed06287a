#include "core/messagelog.h"
#include "core/workspace.h"
#include "window/VidudIdiz.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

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
        // "tessera FILE.pdf", as a file manager's "Open With" starts it. Only
        // the first file, as for a drop; an option Qt did not take (such as
        // --help) names no file. Opened once the event loop runs, so the
        // window is on screen with its busy sign while the pages render.
        QStringList files = app.arguments().mid(1);
        files.removeIf([](const QString &argument) { return argument.startsWith(QLatin1Char('-')); });
        if (!files.isEmpty()) {
            const QString path = QFileInfo(files.first()).absoluteFilePath();
            QTimer::singleShot(0, &window, [&window, path] { window.openDropped(path); });
        }
        result = app.exec();
    }
    // The next editor clears the workspace; the lock says it is free.
    workspace::release();
    return result;
}

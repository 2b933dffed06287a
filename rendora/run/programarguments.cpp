#include "rendora/run/programarguments.h"

#ifdef Q_OS_WIN
#include <QCoreApplication>
#endif

QStringList programArguments(int argc, char **argv)
{
#ifdef Q_OS_WIN
    // main() gets the arguments in the ANSI code page there; Qt reads the wide
    // command line, so paths with any characters arrive whole.
    QCoreApplication app(argc, argv);
    return QCoreApplication::arguments().mid(1);
#else
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
#endif
}

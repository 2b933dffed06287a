#include "cropjob.h"
#include "exitcodes.h"
#include "renderjob.h"

#include <QStringList>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#endif

namespace {

QStringList commandLineArguments(int argc, char **argv)
{
#ifdef Q_OS_WIN
    // main() gets the arguments in the ANSI code page there; Qt reads the wide
    // command line, so paths with any characters arrive whole.
    QCoreApplication app(argc, argv);
    return QCoreApplication::arguments().mid(1);
#else
    // No QCoreApplication here: the runs fork, and the event dispatcher it
    // sets up has no business in the child.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = commandLineArguments(argc, argv);
    if (arguments.size() == 3 && arguments.at(0) == QLatin1String("-htmlformat"))
        return runRender(arguments.at(1), arguments.at(2));
    if (arguments.size() == 4 && arguments.at(0) == QLatin1String("-crop"))
        return runCrop(arguments.at(1), arguments.at(2), arguments.at(3));
    return fail(ExitCode::Usage, QStringLiteral("usage: rendora -htmlformat IN.pdf OUTDIR/text.xml | "
                                                "rendora -crop BOX.txt IN.pdf OUT.pdf"));
}

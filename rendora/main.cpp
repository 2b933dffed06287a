#include "rendora/crop/cropjob.h"
#include "rendora/render/renderjob.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/programarguments.h"

int main(int argc, char **argv)
{
    const QStringList arguments = programArguments(argc, argv);
    if (arguments.size() == 3 && arguments.at(0) == QLatin1String("-htmlformat"))
        return runRender(arguments.at(1), arguments.at(2));
    if (arguments.size() == 4 && arguments.at(0) == QLatin1String("-crop"))
        return runCrop(arguments.at(1), arguments.at(2), arguments.at(3));
    return fail(ExitCode::Usage, QStringLiteral("usage: rendora -htmlformat IN.pdf OUTDIR/text.xml | "
                                                "rendora -crop BOX.txt IN.pdf OUT.pdf"));
}

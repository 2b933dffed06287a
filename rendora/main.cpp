/*
 * Picks the run from the command line: the render option with an input PDF and an output path, or
 * the crop option with a box file, an input PDF and an output PDF. A leading password option is
 * removed first, and a password line is read from standard input and stored for the run. Any other
 * shape of arguments ends with the usage exit code and a usage line.
 */
#include "contract/converterprotocol.h"
#include "rendora/crop/cropjob.h"
#include "rendora/render/renderjob.h"
#include "rendora/run/documentpassword.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/programarguments.h"

int main(int argc, char **argv)
{
    QStringList arguments = programArguments(argc, argv);
    const QLatin1String password(converterprotocol::kPasswordOption);
    const QLatin1String render(converterprotocol::kRenderOption);
    const QLatin1String crop(converterprotocol::kCropOption);
    if (!arguments.isEmpty() && arguments.first() == password) {
        arguments.removeFirst();
        // Read here, before either run makes a thread or a guarded child.
        QByteArray given;
        if (!readPasswordFromStandardInput(&given))
            return fail(ExitCode::Usage, QStringLiteral("%1: no password line on standard input").arg(password));
        setDocumentPassword(given);
    }
    if (arguments.size() == 3 && arguments.at(0) == render)
        return runRender(arguments.at(1), arguments.at(2));
    if (arguments.size() == 4 && arguments.at(0) == crop)
        return runCrop(arguments.at(1), arguments.at(2), arguments.at(3));
    return fail(ExitCode::Usage,
                QStringLiteral("usage: rendora [%1] %2 IN.pdf OUTDIR/text.xml | rendora [%1] %3 BOX.txt IN.pdf OUT.pdf")
                    .arg(password, render, crop));
}

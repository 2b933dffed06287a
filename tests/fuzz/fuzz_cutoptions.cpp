// tessera-cut's command line: the input is its arguments, one a line. What
// parses must be what --help promises: both files taken from the arguments,
// every value within its limits.
#include "fuzzsupport.h"

#include "tesseracut/cutoptions.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList arguments = QString::fromUtf8(inputBytes(data, size)).split(QLatin1Char('\n'));
    const ParsedOptions parsed = parseCutOptions(arguments);
    if (!parsed.error.isEmpty() || parsed.options.help || parsed.options.version)
        return 0;
    const CutOptions &options = parsed.options;
    fuzzCheck(arguments.contains(options.input) && arguments.contains(options.output),
              "a file name parsed that is none of the arguments");
    for (const QVector<double> *lines : {&options.vertical, &options.horizontal}) {
        for (const double percent : *lines)
            fuzzCheck(percent > 0 && percent < 100, "a line outside the page parsed");
    }
    fuzzCheck(options.overlapMillimetres >= 0, "a negative overlap parsed");
    for (const SkippedPiece &skipped : options.skipped)
        fuzzCheck(skipped.page >= 1 && skipped.piece >= 1, "a skipped piece numbered below 1 parsed");
    return 0;
}

// The crop run's library side on a file near a real one: two pieces, one of
// each of the first two pages, so that a two-page source takes the
// incremental update and a longer one is rewritten. Each output is read back
// by qpdf and poppler, as the run itself does.
#include "fuzzsupport.h"

#include "rendora/crop/write/cutdocument.h"
#include "rendora/run/platform.h"

#include <QFile>

#include <exception>

namespace {

QVector<BoxLine> twoPieces()
{
    BoxLine top;
    top.lineNumber = 1;
    top.page = 0;
    top.width = 150;
    top.height = 100;
    BoxLine reachingPastTheEdge;
    reachingPastTheEdge.lineNumber = 2;
    reachingPastTheEdge.page = 1;
    reachingPastTheEdge.x = 20;
    reachingPastTheEdge.y = 50;
    reachingPastTheEdge.width = 1000;
    reachingPastTheEdge.height = 1000;
    return {top, reachingPastTheEdge};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzFiles files;
    static const QVector<BoxLine> boxes = twoPieces();
    static QFile out(files.path("cut.pdf"));
    if (!out.isOpen())
        fuzzCheck(out.open(QIODevice::ReadWrite), "the output file cannot be opened");
    fuzzCheck(platform::emptyFile(out.handle()), "the output file cannot be emptied");

    const QString source = files.write("source.pdf", data, size);
    UnwatchedProgress progress;
    // What escapes the run is reported by its guard as a failed run.
    try {
        writeCutDocument(boxes, source, out.handle(), out.fileName(), progress);
    } catch (const std::exception &) {
    }
    return 0;
}

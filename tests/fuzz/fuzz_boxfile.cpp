// The box file as the crop run reads it, and its lines planned onto pages of
// every turn, with boxes that are offset and smaller than their media box.
#include "fuzzsupport.h"

#include "rendora/crop/plan/boxfile.h"
#include "rendora/crop/plan/boxplan.h"

namespace {

PageGeometry pageTurnedBy(int page)
{
    PageGeometry geometry;
    geometry.mediaBox = {-20, 10, 612, 792};
    geometry.cropBox = {0, 30, 600, 780};
    geometry.rotate = (page % 5) * 90; // 360 too, which readers treat as 0
    return geometry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const BoxFile boxes = parseBoxFile(inputBytes(data, size));
    fuzzCheck(boxes.error.isEmpty() || boxes.lines.isEmpty() || boxes.error.startsWith(QLatin1String("box file line")),
              "a line error does not name its line");
    if (!boxes.error.isEmpty() || !checkPages(boxes.lines, 1000).isEmpty())
        return 0;
    const CutLayout plan = planCut(boxes.lines, pageTurnedBy);
    for (const CutPiece &piece : plan.pieces)
        fuzzCheck(!piece.rect.isEmpty(), "a planned piece has no area");
    return 0;
}

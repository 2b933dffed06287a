// The editor's reader of the render run's progress lines, fed the input in
// reads whose sizes the input's first bytes choose, as a pipe hands them over.
// What it announces must be what a run could have said.
#include "fuzzsupport.h"

#include "contract/converterprotocol.h"
#include "converter/renderprogress.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t firstRead = data[0];
    const size_t laterReads = size_t(data[1]) + 1;
    const QByteArray bytes = inputBytes(data + 2, size - 2);

    converter::RenderProgress progress;
    int announced = 0;
    QObject::connect(&progress, &converter::RenderProgress::pagesAnnounced, [&](const QVector<QSize> &sizes) {
        fuzzCheck(!sizes.isEmpty(), "no pages announced");
        for (const QSize &pixels : sizes)
            fuzzCheck(pixels.width() >= 0 && pixels.height() >= 0, "a page announced with a negative size");
        announced = int(sizes.size());
    });
    QObject::connect(&progress, &converter::RenderProgress::pageDone, [&](int page) {
        fuzzCheck(page >= 1 && page <= announced, "a page done that was not announced");
    });
    for (qsizetype start = 0, length = qsizetype(firstRead); start < bytes.size(); start += length) {
        progress.feed(bytes.mid(start, length));
        length = qsizetype(laterReads);
    }

    // Each line alone, as the contract reads it.
    for (const QByteArray &line : bytes.split('\n'))
        converterprotocol::readProgressLine(line);
    return 0;
}

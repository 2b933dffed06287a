// The page lists the user types: the page-range dialog's text and
// tessera-cut's --pages, each resolved against documents short and long.
// The first byte picks the page count, the rest is the text.
#include "fuzzsupport.h"

#include "cutting/pagerange.h"
#include "tesseracut/pageselection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int pageCount = data[0];
    const QString text = QString::fromUtf8(inputBytes(data + 1, size - 1));

    const pagerange::Result range = pagerange::parse(text, pageCount);
    fuzzCheck(range.invalid >= 0, "a negative count of pages to warn about");
    for (const int page : range.pages)
        fuzzCheck(page >= 1 && page <= pageCount, "the dialog's list names a page the document does not have");
    int removed = 0;
    const QString screened = pagerange::screened(text, &removed);
    fuzzCheck(screened.size() + removed == text.size(), "screening loses characters it does not count");

    QString error;
    const PageSelection selection = pageselection::parse(text, &error);
    if (!error.isEmpty())
        return 0;
    const QVector<int> pages = pageselection::resolve(selection, pageCount, &error);
    for (int i = 0; error.isEmpty() && i < pages.size(); ++i) {
        fuzzCheck(pages[i] >= 1 && pages[i] <= pageCount, "--pages names a page the document does not have");
        fuzzCheck(i == 0 || pages[i - 1] < pages[i], "--pages is not ascending, each page once");
    }
    return 0;
}

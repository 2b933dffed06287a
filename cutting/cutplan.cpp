#include "cutting/cutplan.h"

#include "cutting/cropboxfile.h"
#include "cutting/pagelayouts.h"

#include <type_traits>

void CutPlan::build(const QVector<QSize> &imageSizes)
{
    m_imageSizes = imageSizes;
    m_pages.clear();
    m_pages.reserve(imageSizes.size());
    for (const QSize &size : imageSizes) {
        m_pages.append(PageLayout{pagelayouts::initialFractions(), pagelayouts::initialFractions(),
                                  pagelayouts::initialPieces(size), false});
    }
}

void CutPlan::reset()
{
    build({});
}

void CutPlan::store(int index, const PageLayout &layout)
{
    if (holds(index))
        m_pages[index] = layout;
}

void CutPlan::setDeleteMode(int index, bool on)
{
    if (holds(index))
        m_pages[index].deleteMode = on;
}

void CutPlan::apply(const PageLayout &shown, int shownIndex, const QVector<int> &pages)
{
    const QSize shownSize = imageSize(shownIndex);
    for (int page : pages) {
        const int index = page - 1;
        if (!holds(index))
            continue;
        PageLayout &target = m_pages[index];
        target.deleteMode = shown.deleteMode;
        target.horizontalFractions = shown.horizontalFractions;
        target.verticalFractions = shown.verticalFractions;
        target.pieces = pagelayouts::scaled(shown.pieces, shownSize, m_imageSizes.at(index));
    }
}

QByteArray CutPlan::cropBoxText() const
{
    return cropboxfile::text(pagePieces());
}

namespace {

template <typename Field>
auto everyPage(const QVector<PageLayout> &pages, Field field)
{
    QVector<std::decay_t<decltype(pages.front().*field)>> values;
    values.reserve(pages.size());
    for (const PageLayout &layout : pages)
        values.append(layout.*field);
    return values;
}

} // namespace

QVector<QVector<float>> CutPlan::pageVerticalFractions() const
{
    return everyPage(m_pages, &PageLayout::verticalFractions);
}

QVector<QVector<float>> CutPlan::pageHorizontalFractions() const
{
    return everyPage(m_pages, &PageLayout::horizontalFractions);
}

QVector<QVector<Piece>> CutPlan::pagePieces() const
{
    return everyPage(m_pages, &PageLayout::pieces);
}

QVector<bool> CutPlan::pageDeleteModes() const
{
    return everyPage(m_pages, &PageLayout::deleteMode);
}

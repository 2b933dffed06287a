// Counts the internal links on the kept pages of a source document that still
// work in its cut, as poppler (a viewer's library) reads both files:
//
//   bench_crop_links SOURCE.pdf BOX.txt CUT.pdf
//
// A source link works when every piece its rectangle overlaps has a link on
// the same part of it, and each leads to the piece that shows the source
// link's target (the piece holding its point; the page's first piece when it
// names none), to the same point. Prints "internal N kept M working W".

#include <QCoreApplication>
#include <QFile>
#include <QRectF>
#include <QTextStream>

#include <poppler-qt6.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Link rectangles and points are compared to within a point: poppler gives
// link rectangles in whole points.
constexpr double kTolerance = 1.0;

struct Piece
{
    int page = 0;
    QRectF shown; // points from the top-left of the page as shown
};

struct Target
{
    int page = 0;               // 0-based
    std::optional<double> x, y; // points from the top-left of the page as shown
};

std::vector<Piece> readBoxes(const QString &path)
{
    std::vector<Piece> pieces;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return pieces;
    QTextStream in(&file);
    int page;
    double x, y, width, height;
    while (!(in >> page >> x >> y >> width >> height).atEnd() || in.status() == QTextStream::Ok) {
        if (in.status() != QTextStream::Ok)
            break;
        pieces.push_back({page, QRectF(x, y, width, height)});
        in.skipWhiteSpace();
        if (in.atEnd())
            break;
    }
    return pieces;
}

std::optional<Target> targetOf(const Poppler::Link &link, const Poppler::Document &document)
{
    if (link.linkType() != Poppler::Link::Goto)
        return std::nullopt;
    const auto &go = static_cast<const Poppler::LinkGoto &>(link);
    if (go.isExternal())
        return std::nullopt;
    const Poppler::LinkDestination destination = go.destination();
    const int page = destination.pageNumber() - 1;
    if (page < 0 || page >= document.numPages())
        return Target{-1, {}, {}};
    const QSizeF size = document.page(page)->pageSizeF();
    Target target{page, {}, {}};
    if (destination.isChangeLeft())
        target.x = destination.left() * size.width();
    if (destination.isChangeTop())
        target.y = destination.top() * size.height();
    return target;
}

double outside(std::optional<double> value, double low, double high)
{
    return value ? std::max({low - *value, *value - high, 0.0}) : 0;
}

// The output pages that may show the target, as the cut promises: the first
// piece in plan order that holds its point, else the nearest piece of its
// page. poppler gives points in whole points, so a point within that of a
// piece's edge may belong to the piece on either side.
std::vector<int> expectedPieces(const std::vector<Piece> &pieces, const std::vector<size_t> &ofPage,
                                const Target &target)
{
    std::vector<int> holding;
    std::optional<int> nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const size_t i : ofPage) {
        const QRectF &r = pieces[i].shown;
        const double dx = outside(target.x, r.left(), r.right());
        const double dy = outside(target.y, r.top(), r.bottom());
        if (dx <= kTolerance && dy <= kTolerance)
            holding.push_back(int(i));
        if (dx * dx + dy * dy < nearestDistance) {
            nearestDistance = dx * dx + dy * dy;
            nearest = int(i);
        }
    }
    if (!target.x && !target.y && !ofPage.empty())
        return {int(ofPage.front())};
    if (holding.empty() && nearest)
        holding.push_back(*nearest);
    return holding;
}

bool near(std::optional<double> a, std::optional<double> b)
{
    return !a || (b && std::abs(*a - *b) <= kTolerance);
}

bool nearRect(const QRectF &a, const QRectF &b)
{
    return std::abs(a.left() - b.left()) <= kTolerance && std::abs(a.top() - b.top()) <= kTolerance
           && std::abs(a.right() - b.right()) <= kTolerance && std::abs(a.bottom() - b.bottom()) <= kTolerance;
}

QRectF inPoints(const QRectF &normalized, const QSizeF &size)
{
    return QRectF(normalized.left() * size.width(), normalized.top() * size.height(), normalized.width() * size.width(),
                  normalized.height() * size.height())
        .normalized();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_crop_links SOURCE.pdf BOX.txt CUT.pdf\n");
        return 2;
    }
    std::unique_ptr<Poppler::Document> source = Poppler::Document::load(QString::fromLocal8Bit(argv[1]));
    std::unique_ptr<Poppler::Document> cut = Poppler::Document::load(QString::fromLocal8Bit(argv[3]));
    const std::vector<Piece> pieces = readBoxes(QString::fromLocal8Bit(argv[2]));
    if (!source || !cut || pieces.empty() || int(pieces.size()) != cut->numPages()) {
        std::fprintf(stderr, "bench_crop_links: cannot read the documents or the box file, or they do not match\n");
        return 1;
    }

    // The cut's links, by output page, with their rectangles in points.
    struct CutLink
    {
        QRectF area;
        std::optional<Target> target;
    };
    std::vector<std::vector<CutLink>> cutLinks(pieces.size());
    for (int i = 0; i < cut->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = cut->page(i);
        for (const std::unique_ptr<Poppler::Link> &link : page->links())
            cutLinks[size_t(i)].push_back({inPoints(link->linkArea(), page->pageSizeF()), targetOf(*link, *cut)});
    }

    std::vector<std::vector<size_t>> piecesOfPage(size_t(source->numPages()));
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].page >= 0 && pieces[k].page < source->numPages())
            piecesOfPage[size_t(pieces[k].page)].push_back(k);
    }

    long internal = 0, kept = 0, working = 0;
    for (int p = 0; p < source->numPages(); ++p) {
        if (piecesOfPage[size_t(p)].empty())
            continue; // a page left out takes its links with it
        std::unique_ptr<Poppler::Page> page = source->page(p);
        for (const std::unique_ptr<Poppler::Link> &link : page->links()) {
            const std::optional<Target> target = targetOf(*link, *source);
            if (!target || target->page < 0)
                continue;
            ++internal;
            const std::vector<int> expected = expectedPieces(pieces, piecesOfPage[size_t(target->page)], *target);
            if (expected.empty())
                continue;
            ++kept;
            // Whether a link of the cut leads where the source link does.
            const auto leadsToTarget = [&](const CutLink &candidate) {
                for (const int piece : expected) {
                    const QRectF &to = pieces[size_t(piece)].shown;
                    if (candidate.target && candidate.target->page == piece
                        && near(target->x ? std::optional<double>(*target->x - to.left()) : std::nullopt,
                                candidate.target->x)
                        && near(target->y ? std::optional<double>(*target->y - to.top()) : std::nullopt,
                                candidate.target->y))
                        return true;
                }
                return false;
            };
            const QRectF area = inPoints(link->linkArea(), page->pageSizeF());
            bool works = true;
            int parts = 0;
            for (const size_t k : piecesOfPage[size_t(p)]) {
                // A sliver thinner than poppler's precision is no part to look for.
                const QRectF part = area.intersected(pieces[k].shown);
                if (part.width() <= kTolerance || part.height() <= kTolerance)
                    continue;
                ++parts;
                const QRectF expectedArea = part.translated(-pieces[k].shown.topLeft());
                bool found = false;
                for (const CutLink &candidate : cutLinks[k]) {
                    found = nearRect(candidate.area, expectedArea) && leadsToTarget(candidate);
                    if (found)
                        break;
                }
                works = works && found;
            }
            if (works && parts > 0)
                ++working;
            else if (std::getenv("BENCH_LINKS_VERBOSE"))
                std::fprintf(stderr, "page %d (%.0f, %.0f) -> page %d: not working\n", p + 1, area.left(), area.top(),
                             target->page + 1);
        }
    }
    std::printf("internal %ld kept %ld working %ld\n", internal, kept, working);
    return 0;
}

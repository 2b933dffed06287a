#include "rendora/pdf/pagegeometry.h"

#include <algorithm>

PdfRect PdfRect::normalized() const
{
    return {std::min(left, right), std::min(bottom, top), std::max(left, right), std::max(bottom, top)};
}

PdfRect PdfRect::intersected(const PdfRect &other) const
{
    return {std::max(left, other.left), std::max(bottom, other.bottom), std::min(right, other.right),
            std::min(top, other.top)};
}

PdfRect PageGeometry::visibleBox() const
{
    const PdfRect media = mediaBox.normalized();
    const PdfRect visible = cropBox.normalized().intersected(media);
    // A crop box wholly outside the media box is broken; viewers then show the
    // media box, and so do we.
    return visible.isEmpty() ? media : visible;
}

int PageGeometry::normalizedRotation() const
{
    const int turned = ((rotate % 360) + 360) % 360;
    return turned % 90 == 0 ? turned : 0;
}

double PageGeometry::shownWidth() const
{
    const PdfRect visible = visibleBox();
    const int turned = normalizedRotation();
    return turned == 90 || turned == 270 ? visible.height() : visible.width();
}

double PageGeometry::shownHeight() const
{
    const PdfRect visible = visibleBox();
    const int turned = normalizedRotation();
    return turned == 90 || turned == 270 ? visible.width() : visible.height();
}

std::optional<PdfRect> pieceInUserSpace(const PageGeometry &page, const ShownRect &piece)
{
    // Clip on the shown page first: there "outside" means the same as on the image.
    const double x0 = std::max(piece.x, 0.0);
    const double y0 = std::max(piece.y, 0.0);
    const double x1 = std::min(piece.x + piece.width, page.shownWidth());
    const double y1 = std::min(piece.y + piece.height, page.shownHeight());
    if (!(x1 > x0 && y1 > y0))
        return std::nullopt;

    // Turning the page clockwise by /Rotate puts a different corner of the
    // visible box at the top-left of the shown page, and the shown x and y axes
    // run along different user-space axes:
    //   0: top-left corner,     x along +x, y along -y
    //  90: bottom-left corner,  x along +y, y along +x
    // 180: bottom-right corner, x along -x, y along +y
    // 270: top-right corner,    x along -y, y along -x
    const PdfRect v = page.visibleBox();
    switch (page.normalizedRotation()) {
    case 90:
        return PdfRect{v.left + y0, v.bottom + x0, v.left + y1, v.bottom + x1};
    case 180:
        return PdfRect{v.right - x1, v.bottom + y0, v.right - x0, v.bottom + y1};
    case 270:
        return PdfRect{v.right - y1, v.top - x1, v.right - y0, v.top - x0};
    default:
        return PdfRect{v.left + x0, v.top - y1, v.left + x1, v.top - y0};
    }
}

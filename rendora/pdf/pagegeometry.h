#pragma once

#include <optional>

// A rectangle in PDF user space: x grows to the right, y upwards; left <= right
// and bottom <= top once normalized.
struct PdfRect
{
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;

    double width() const
    {
        return right - left;
    }
    double height() const
    {
        return top - bottom;
    }
    // PDF allows any two opposite corners; this puts them in order.
    PdfRect normalized() const;
    PdfRect intersected(const PdfRect &other) const;
    bool isEmpty() const
    {
        return !(right > left && top > bottom);
    }
};

// What a viewer shows of a page: the crop box clipped to the media box, turned
// clockwise by /Rotate.
struct PageGeometry
{
    PdfRect mediaBox;
    PdfRect cropBox;
    int rotate = 0;

    PdfRect visibleBox() const;
    // /Rotate reduced to 0, 90, 180 or 270; other values are treated as 0, as
    // poppler draws them.
    int normalizedRotation() const;
    // The size of the page as shown, in points.
    double shownWidth() const;
    double shownHeight() const;
};

// A piece measured on the page as shown: points from its top-left corner,
// y growing downwards.
struct ShownRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The piece clipped to the shown page and mapped back into the page's own user
// space, ready to be the MediaBox and CropBox of a page that keeps the source's
// /Rotate. Empty (nothing) when nothing of the piece is on the page.
std::optional<PdfRect> pieceInUserSpace(const PageGeometry &page, const ShownRect &piece);

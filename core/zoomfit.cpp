#include "core/zoomfit.h"

#include <algorithm>

namespace zoomfit {

float clamp(float zoom)
{
    return std::clamp(zoom, minZoom, maxZoom);
}

float enlarged(float zoom)
{
    return clamp(zoom * enlargeStep);
}

float reduced(float zoom)
{
    return clamp(float(zoom * reduceStep));
}

bool tooLarge(float imageWidth, float imageHeight, float zoom)
{
    return imageWidth * zoom - 750 > 30 && imageHeight * zoom - 380 > 30;
}

float fitted(float imageWidth, float imageHeight, float zoom)
{
    if (!tooLarge(imageWidth, imageHeight, zoom))
        return zoom;
    // Each candidate is stored as a float before it is tested again: the
    // examples (1275 x 1650 at 0.512 showing 652 x 844) depend on it.
    float candidate = float(zoom * reduceStep);
    while (tooLarge(imageWidth, imageHeight, candidate) && candidate > minZoom)
        candidate = float(candidate * reduceStep);
    return clamp(candidate);
}

QSize displaySize(float imageWidth, float imageHeight, float zoom)
{
    return QSize(int(imageWidth * zoom), int(imageHeight * zoom));
}

} // namespace zoomfit

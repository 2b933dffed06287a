#pragma once

#include <QSize>

// The page view's zoom rules: the steps of the two zoom buttons, the bounds
// the zoom factor is kept in, and the automatic fit that shrinks a page too
// large for the page area when a page is shown.
namespace zoomfit {

constexpr float enlargeStep = 1.25f;
constexpr double reduceStep = 0.8;
// Far beyond anything a page needs; without bounds repeated zooming makes the
// scaled page image vanish (below one pixel) or use gigabytes.
constexpr float minZoom = 0.05f;
constexpr float maxZoom = 16.0f;

float clamp(float zoom);

// The zoom factor after the zoom buttons.
float enlarged(float zoom);
float reduced(float zoom);

// True when a page of this size at this zoom is both wider and taller than
// the page area allows (780 x 410 display pixels).
bool tooLarge(float imageWidth, float imageHeight, float zoom);

// The zoom at which a page of this size is shown when the fit applies: the
// zoom itself when the page is not too large, otherwise reduced by 0.8 (each
// step stored as a float) until the width or the height is within its limit.
// Never enlarges.
float fitted(float imageWidth, float imageHeight, float zoom);

// The displayed size: image size times zoom, truncated toward zero.
QSize displaySize(float imageWidth, float imageHeight, float zoom);

} // namespace zoomfit

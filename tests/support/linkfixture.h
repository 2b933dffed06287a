#pragma once

#include "cropfixtures.h"

#include <QString>

// A three-page letter document with what a reader expects a cut to keep:
//  page 1: a web link (top half) and a link to a point in the lower half of
//          page 3 (bottom half);
//  page 2: a link across the middle of the page to the named destination
//          "chapter.three" (top of page 3), a highlight in the bottom half
//          with its pop-up note placed in the top half, and a text field
//          "city" (bottom half);
//  page 3: a text field "name" holding "Ada" (top half);
// a two-level outline (One > One lower, 2) Two, Three > Three lower, "One" open
// and "Three" closed), an unused named destination, page labels "i", "1", "2",
// an opening action leading where page 1's second link does, a title and XMP
// metadata. Laid out as layout.
namespace linkfixture {

constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kMiddle = 396;

// The point the link on page 1 and the opening action lead to, in page 3's
// user space.
constexpr double kTargetX = 72;
constexpr double kTargetY = 200;
// Where the link across page 2's middle lies.
constexpr double kAcrossLeft = 100, kAcrossBottom = 380, kAcrossRight = 300, kAcrossTop = 410;

const char kWebAddress[] = "https://example.org/paper";
const char kXmp[] = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><!-- the fixture's own --></x:xmpmeta>";

QString make(const QString &path, FileLayout layout);

// The box file line of each half of a page, top first (0-based page).
QString halvesOf(int page);

} // namespace linkfixture

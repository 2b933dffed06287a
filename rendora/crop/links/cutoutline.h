#pragma once

#include "rendora/crop/links/destinationaimer.h"
#include "rendora/pdf/sourceobjects.h"

#include <string>
#include <string_view>

// The source's outline (its bookmarks) for the cut: the same tree, titles and
// open states, each entry re-aimed at the piece that shows its place. An
// entry whose place is gone is left out, unless entries under it stay; then
// it stays as a heading without a destination. Entries that change get their
// new value under their own number. Returns the /Outlines value for the
// cut's catalog, empty when no entry is left.
std::string cutOutline(std::string_view outlinesValue, DestinationAimer &aimer, SourceObjects &objects,
                       CutObjects &cut);

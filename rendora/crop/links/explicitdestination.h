#pragma once

#include "rendora/crop/plan/piecelocator.h"

#include <optional>
#include <string>
#include <vector>

// An explicit destination as read from the source: the page, the view
// ("/XYZ", "/Fit", "/FitR", ...) and the view's numbers, nothing for null.
struct Destination
{
    int page = -1;
    std::string view;
    std::vector<std::optional<double>> numbers;
};

// The same destination in the cut: an output page and its view there.
struct AimedDestination
{
    int outputPage = -1;
    std::string view;
    std::vector<std::optional<double>> numbers;
};

// Re-aims a destination at the piece that shows its point (the point a view
// names: /XYZ left top, /FitH top, /FitR's top-left corner...). A view that
// names no point goes to the page's first piece. The view keeps its kind and
// numbers, moved inside the piece where the point lies outside it. When no
// piece of the page is kept, the destination becomes the top-left corner of
// the next kept piece after it; nothing when there is none.
std::optional<AimedDestination> aimDestination(const Destination &destination, const PieceLocator &locator);

// "[pageReference /View n ...]"
std::string destinationText(const AimedDestination &destination, const std::string &pageReference);

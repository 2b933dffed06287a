#include "rendora/crop/links/explicitdestination.h"

#include "rendora/pdf/pdfsyntax.h"

#include <algorithm>

namespace {

enum class Axis { None, X, Y };

// Which of a view's numbers are x and which are y coordinates.
const std::vector<Axis> &axesOf(const std::string &view)
{
    // Tables of their own: a manual's tens of thousands of destinations ask.
    static const std::vector<Axis> xyz{Axis::X, Axis::Y, Axis::None};
    static const std::vector<Axis> y{Axis::Y};
    static const std::vector<Axis> x{Axis::X};
    static const std::vector<Axis> rectangle{Axis::X, Axis::Y, Axis::X, Axis::Y};
    static const std::vector<Axis> none;
    if (view == "/XYZ")
        return xyz;
    if (view == "/FitH" || view == "/FitBH")
        return y;
    if (view == "/FitV" || view == "/FitBV")
        return x;
    if (view == "/FitR")
        return rectangle;
    return none;
}

// The coordinate a view puts at the top or left of the window, when it names one.
std::optional<double> pointCoordinate(const Destination &destination, const std::vector<Axis> &axes, Axis axis)
{
    // /FitR names its corners left, bottom, right, top: the top is the last y.
    const bool lastOfAxis = destination.view == "/FitR" && axis == Axis::Y;
    std::optional<double> found;
    for (size_t i = 0; i < axes.size() && i < destination.numbers.size(); ++i) {
        if (axes[i] == axis) {
            found = destination.numbers[i];
            if (!lastOfAxis)
                break;
        }
    }
    return found;
}

void moveInside(AimedDestination &aimed, const std::vector<Axis> &axes, const PdfRect &rect)
{
    for (size_t i = 0; i < axes.size() && i < aimed.numbers.size(); ++i) {
        std::optional<double> &value = aimed.numbers[i];
        if (value && axes[i] == Axis::X)
            value = std::clamp(*value, rect.left, rect.right);
        else if (value && axes[i] == Axis::Y)
            value = std::clamp(*value, rect.bottom, rect.top);
    }
    // A zoom rectangle squeezed to a line shows the whole piece instead.
    if (aimed.view == "/FitR" && aimed.numbers.size() == 4 && aimed.numbers[0] && aimed.numbers[1] && aimed.numbers[2]
        && aimed.numbers[3] && (*aimed.numbers[0] == *aimed.numbers[2] || *aimed.numbers[1] == *aimed.numbers[3]))
        aimed.numbers = {rect.left, rect.bottom, rect.right, rect.top};
}

} // namespace

std::optional<AimedDestination> aimDestination(const Destination &destination, const PieceLocator &locator)
{
    const std::vector<Axis> &axes = axesOf(destination.view);
    const std::optional<double> x = pointCoordinate(destination, axes, Axis::X);
    const std::optional<double> y = pointCoordinate(destination, axes, Axis::Y);
    if (const std::optional<int> shown = locator.pieceShowing(destination.page, x, y)) {
        AimedDestination aimed{*shown, destination.view, destination.numbers};
        moveInside(aimed, axes, locator.piece(*shown).rect);
        return aimed;
    }
    if (destination.page < 0 || destination.page >= locator.sourcePageCount())
        return std::nullopt;
    const std::optional<int> next = locator.firstPieceAfter(destination.page);
    if (!next)
        return std::nullopt;
    const PdfPoint corner = shownTopLeft(locator.piece(*next));
    return AimedDestination{*next, "/XYZ", {corner.x, corner.y, std::nullopt}};
}

std::string destinationText(const AimedDestination &destination, const std::string &pageReference)
{
    std::string text = "[";
    text += pageReference;
    text += ' ';
    text += destination.view;
    for (const std::optional<double> &number : destination.numbers) {
        text += ' ';
        text += number ? pdfsyntax::numberText(*number) : std::string("null");
    }
    text += ']';
    return text;
}

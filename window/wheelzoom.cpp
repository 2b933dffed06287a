/*
 * Filters Ctrl+wheel turns on the watched object into whole-notch zoom calls and consumes them;
 * other events pass through.
 */
#include "window/wheelzoom.h"

#include <QWheelEvent>

#include <utility>

namespace {

// One notch of an ordinary mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;

} // namespace

WheelZoom::WheelZoom(QObject *parent, std::function<void(int)> zoom)
    : QObject(parent)
    , m_zoom(std::move(zoom))
{
}

bool WheelZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) {
        // Releasing Ctrl drops any partial notch.
        m_pendingDelta = 0;
        return QObject::eventFilter(watched, event);
    }
    m_pendingDelta += wheel->angleDelta().y();
    const int notches = m_pendingDelta / kNotch;
    // Deltas of 50, 50 and 50 sum to 150, giving one notch with 30 kept; −130 gives −1 and keeps
    // −10.
    m_pendingDelta -= notches * kNotch;
    if (notches != 0)
        m_zoom(notches);
    return true;
}

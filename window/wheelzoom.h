#pragma once

#include <QObject>

#include <functional>

// Ctrl + mouse wheel zooms, as in the document viewers people know: installed
// on the page view's viewport, it takes the wheel turns made with Ctrl held
// and reports them in whole notches (a touchpad's small deltas add up), so
// they do not scroll the page. Every other wheel turn scrolls as before.
class WheelZoom : public QObject
{
public:
    // `zoom` gets +1 for a notch away from the user (enlarge), -1 towards.
    WheelZoom(QObject *parent, std::function<void(int notches)> zoom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(int)> m_zoom;
    int m_pendingDelta = 0;
};

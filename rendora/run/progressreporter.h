#pragma once

// What guarded library work calls to show that it is still moving (see
// guardedrun.h).
class ProgressReporter
{
public:
    virtual ~ProgressReporter() = default;
    // Tells the watchdog that the work is still moving.
    virtual void tick() = 0;
};

#pragma once

#include "util/date_time.h"

namespace fern {

// The event loop the core runs inside, and its clock.
class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Lets the event loop deliver what is waiting, once (timer ticks included).
    virtual void ProcessEvents() = 0;
    virtual TimePoint Now() = 0;
};

} // namespace fern

#pragma once

#include <cstdint>

namespace tiravel {

// Time as the timed displays read it: milliseconds from an arbitrary origin,
// never going back. The program reads the system's steady clock; a test sets
// the time itself, so no test waits.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
};

// The system's monotonic clock.
class SteadyClock final : public Clock {
public:
    std::int64_t nowMs() const override;
};

} // namespace tiravel

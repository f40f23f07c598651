#pragma once
// The wall clock of the game rules (daily allowances, saved dates). Every rule that needs the date
// or the time asks the world's clock, so tests can set the day and nothing else reads the system
// time for a rule.
#include <chrono>

#include "engine/save_store.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Now, in whole seconds (what a saved date-time holds).
    virtual SaveTime now() const = 0;
    // The calendar date of a moment in the player's local time zone.
    virtual std::chrono::year_month_day localDate(SaveTime t) const = 0;
};

// The machine's clock and time zone.
class SystemClock : public Clock {
public:
    SaveTime now() const override;
    std::chrono::year_month_day localDate(SaveTime t) const override;
};

// A clock that stands still until it is set or moved, in a fixed offset from UTC.
class SetClock : public Clock {
public:
    explicit SetClock(SaveTime start, std::chrono::seconds utcOffset = std::chrono::seconds{0})
        : now_(start), offset_(utcOffset) {}
    SaveTime now() const override { return now_; }
    std::chrono::year_month_day localDate(SaveTime t) const override;
    void set(SaveTime t) { now_ = t; }
    void advance(std::chrono::seconds by) { now_ += by; }

private:
    SaveTime now_;
    std::chrono::seconds offset_;
};

// The moment of a UTC calendar date and time of day, for tests and tools.
SaveTime utcTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);

}  // namespace engine

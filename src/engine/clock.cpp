#include "engine/clock.h"

#include <ctime>

namespace engine {

SaveTime SystemClock::now() const {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::chrono::year_month_day SystemClock::localDate(SaveTime t) const {
    // localtime_r rather than std::chrono::current_zone: the C library reads TZ the way the rest
    // of the desktop does, and libstdc++ 12 has no time-zone database.
    const std::time_t seconds = static_cast<std::time_t>(t.time_since_epoch().count());
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::chrono::year_month_day SetClock::localDate(SaveTime t) const {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(t + offset_)};
}

SaveTime utcTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return date + std::chrono::hours{hour} + std::chrono::minutes{minute} + std::chrono::seconds{second};
}

}  // namespace engine

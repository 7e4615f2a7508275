/*
 * Converts between calendar dates, times of day and TDateTime values, whose whole part counts days
 * (25569 is 1/1/1970) and whose fraction is the time of day. Dates go through day counts from
 * 1/1/1970 with the proleptic Gregorian helpers, and times go through whole milliseconds split off
 * by SplitDateTime. Now and Date read the local system clock unless SetClock has installed a
 * replacement. A mutex guards that replacement and an atomic flag announces it, so the usual path
 * takes no lock.
 */
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/sysutils/SysUtils.h"

namespace sysutils {

namespace {

constexpr int64_t kUnixEpochDays = 25569;  // 1/1/1970 as TDateTime
constexpr double kMillisecondsPerDay = 86400000.0;

// Days from 1/1/1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counting years from March puts the leap day last, so January and February belong to the year
    // before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 4*146097
    // + 135080 - 719468 = 0.
    y -= m <= 2;
    // This is floor division, so negative years fall into the earlier 400-year era of 146097 days.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// This is the inverse of DaysFromCivil: z = 0 gives 1970-01-01, and adding 719468 undoes the shift
// that function subtracts.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; TryEncodeDate checks it before calling here.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Whole milliseconds of the day, with the date part split off; negative values keep the
// class library's convention (the date part truncates towards zero, the time is the fraction).
void SplitDateTime(TDateTime value, int64_t& days, int64_t& milliseconds) {
    // For example, -1.25 gives days -1 and 21600000 ms (06:00), with the fraction measured away
    // from zero.
    double whole = std::trunc(value);
    int64_t ms = std::llround(std::fabs(value - whole) * kMillisecondsPerDay);
    days = static_cast<int64_t>(whole);
    // Rounding can reach a full day, as 0.9999999999 does; the carry moves it into the date, away
    // from zero for negative values.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += value < 0 ? -1 : 1;
    }
    milliseconds = ms;
}

std::mutex clockMutex;
std::function<TDateTime()>& ClockFunction() {
    static std::function<TDateTime()> clock;
    return clock;
}

// Set while a replaced clock is in use, so that the system clock needs no lock.
std::atomic<bool> clockReplaced{false};

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

TDateTime DateOf(const std::tm& local) {
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

TDateTime SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    const std::tm local = LocalTime(system_clock::to_time_t(now));
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return DateOf(local) + EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    // 1970-01-01 gives 0 + 25569 = 25569.
    result = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDays);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result)) throw EConvertError("Neplatné datum.");
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        throw EConvertError("Neplatný čas.");
    // 12:00:00.000 is 43200000 ms, which is 0.5 of a day.
    return ((hour * 3600 + minute * 60 + second) * 1000.0 + millisecond) / kMillisecondsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    int64_t days, ms;
    SplitDateTime(value, days, ms);
    CivilFromDays(days - kUnixEpochDays, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    int64_t days, ms;
    SplitDateTime(value, days, ms);
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    millisecond = static_cast<int>(ms % 1000);
}

void SetClock(std::function<TDateTime()> clock) {
    std::lock_guard<std::mutex> lock(clockMutex);
    // An empty function switches back to the system clock.
    clockReplaced = static_cast<bool>(clock);
    ClockFunction() = std::move(clock);
}

TDateTime Now() {
    if (!clockReplaced) return SystemNow();
    // The function is copied under the lock and called outside it, so a slow or reentrant clock
    // never holds the mutex and a concurrent SetClock cannot destroy it mid-call.
    std::function<TDateTime()> clock;
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        clock = ClockFunction();
    }
    // SetClock may have cleared the clock between the flag test and the lock.
    return clock ? clock() : SystemNow();
}

TDateTime Date() {
    // A replaced clock gives its own date, and truncating drops the time fraction.
    if (clockReplaced) return std::trunc(Now());
    // The day changes only with the second: the calendar is worked out once a second.
    thread_local std::time_t second = -1;
    thread_local TDateTime today = 0;
    const std::time_t now = std::time(nullptr);
    // Each thread keeps its own cache, so no lock is needed; the first call always computes
    // because second starts at -1.
    if (now != second) {
        today = DateOf(LocalTime(now));
        second = now;
    }
    return today;
}

}  // namespace sysutils

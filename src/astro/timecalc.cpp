#include "astro/timecalc.h"

#include <cmath>
#include <cstdio>

// Remembered sidereal time at the last 0h asked for (per thread).
static thread_local struct {
    bool valid;
    double t0_days;
    double hours;
} sidereal_memory = {false, 0.0, 0.0};

double day_number(int month, double day, int year) {
    int y = year < 0 ? year + 1 : year;
    int m = month;
    if (month < 3) {
        m += 12;
        y -= 1;
    }
    int b = 0;
    bool julian = year < 1582 || (year == 1582 && month < 10) ||
                  (year == 1582 && month == 10 && day < 15.0);
    if (!julian) {
        int a = y / 100;
        b = 2 - a + a / 4;
    }
    int32_t c;
    if (y >= 0)
        c = static_cast<int32_t>(std::trunc(365.25 * y)) - 694025;
    else
        c = static_cast<int32_t>(std::trunc(365.25 * y - 0.75)) - 694025;
    int d = static_cast<int>(std::trunc(30.6001 * (m + 1)));
    return static_cast<double>(b + c + d) + day - 0.5;
}

CalendarDate calendar_date(double t_days) {
    double z = t_days + 0.5;
    double i = std::floor(z);
    double f = z - i;
    if (f == 1.0) {
        f = 0.0;
        i += 1.0;
    }
    if (i > -115860.0) {
        double a = std::floor(i / 36524.25 + 0.9983573) + 14.0;
        i = i + 1.0 + a - std::floor(a / 4.0);
    }
    double g = std::floor(i / 365.25 + 0.802601);
    double e = i - std::floor(365.25 * g + 0.750001) + 416.0;
    double k = std::floor(e / 30.6001);
    CalendarDate date;
    date.month = static_cast<int>(std::trunc(k - 1.0));
    date.day = e - std::floor(30.6001 * k) + f;
    date.year = static_cast<int>(std::trunc(g + 1899.0));
    if (k > 13.5) date.month = static_cast<int>(std::trunc(k - 13.0));
    if (date.month < 2.5) date.year = static_cast<int>(std::trunc(g + 1900.0));
    if (date.year < 1) date.year -= 1;
    return date;
}

double start_of_day(double t_days) {
    return std::floor(t_days - 0.5) + 0.5;
}

double hours_of_day(double t_days) {
    return (t_days - start_of_day(t_days)) * 24.0;
}

double sidereal_time_at_0h(double t0_days) {
    int year = calendar_date(t0_days).year;
    double d0 = day_number(1, 0.0, year);
    double T0 = d0 / 36525.0;
    double R = 6.6460656 + 0.051262 * T0 + 0.00002581 * T0 * T0;
    double B = 24.0 - R - 2400.0 * (T0 - (year - 1900) / 100.0);
    return 0.0657098 * (t0_days - d0) - B;
}

double greenwich_sidereal_time(double t0_days, double ut_hours) {
    if (!sidereal_memory.valid || sidereal_memory.t0_days != t0_days) {
        sidereal_memory.hours = sidereal_time_at_0h(t0_days);
        sidereal_memory.t0_days = t0_days;
        sidereal_memory.valid = true;
    }
    double gst = 1.0027379079723622 * ut_hours + sidereal_memory.hours;
    reduce_range(gst, 24.0);
    return gst;
}

double local_sidereal_time(double t_days, double east_longitude_rad) {
    double lst = greenwich_sidereal_time(start_of_day(t_days), hours_of_day(t_days)) +
                 east_longitude_rad * 180.0 / kPi / 15.0;
    reduce_range(lst, 24.0);
    return lst;
}

int format_clock_time(double hours, char* text) {
    int32_t h = static_cast<int32_t>(std::trunc(hours));
    float minutes = static_cast<float>((hours - h) * 60.0);
    if (minutes >= 59.5f) {
        h += 1;
        if (h == 24) h = 0;
        minutes = 0.0f;
    }
    const int m = static_cast<int>(std::trunc(minutes + 0.5));
    if (h < 0 || h > 99 || m < 0 || m > 99) return std::snprintf(text, kClockTextBytes, "%2d:%02d", h, m);
    text[0] = h < 10 ? ' ' : static_cast<char>('0' + h / 10);
    text[1] = static_cast<char>('0' + h % 10);
    text[2] = ':';
    text[3] = static_cast<char>('0' + m / 10);
    text[4] = static_cast<char>('0' + m % 10);
    text[5] = '\0';
    return 5;
}

std::string format_clock_time(double hours) {
    char text[kClockTextBytes];
    format_clock_time(hours, text);
    return text;
}

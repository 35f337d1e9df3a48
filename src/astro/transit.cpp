#include "astro/transit.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/timecalc.h"

namespace {

// Mean rate of the Moon's hour angle, hours per clock hour: the sidereal rate
// less the Moon's mean motion in right ascension (24 h in 27.32 days).
constexpr double kHourAngleRate = 1.00273790935 - 1.0 / 27.321582;
constexpr double kSecondHours = 1.0 / 3600.0;
constexpr int kMaxSteps = 12;

// x brought into -12 <= x < 12 hours.
double signed_hours(double x) {
    x = std::fmod(x + 12.0, 24.0);
    if (x < 0.0) x += 24.0;
    return x - 12.0;
}

// The first time at or after the local midnight t0_days at which the Moon's
// hour angle is target_hours; kNoTransit unless it comes before t0_days + 1.
double transit_hours(double east_longitude_rad, double t0_days, double target_hours) {
    double to_go = std::fmod(target_hours - moon_hour_angle(t0_days, east_longitude_rad), 24.0);
    if (to_go < 0.0) to_go += 24.0;
    double hours = to_go / kHourAngleRate;
    for (int step = 0; step < kMaxSteps; ++step) {
        const double miss = signed_hours(moon_hour_angle(t0_days + hours / 24.0, east_longitude_rad) - target_hours);
        const double correction = miss / kHourAngleRate;
        hours -= correction;
        if (std::fabs(correction) < kSecondHours) break;
    }
    return hours >= 0.0 && hours < 24.0 ? hours : kNoTransit;
}

}  // namespace

double moon_hour_angle(double t_days, double east_longitude_rad) {
    const MoonPosition m = moon_position(t_days);
    const double lambda = m.longitude_rad + nutation(t_days).longitude_rad;
    const Equatorial q = ecliptic_to_equatorial(t_days, lambda, m.latitude_rad);
    double h = local_sidereal_time(t_days, east_longitude_rad) - q.right_ascension_rad * 12.0 / kPi;
    reduce_range(h, 24.0);
    return h;
}

MoonTransits moon_transits(double east_longitude_rad, double zone_hours, double day_base) {
    const double t0 = start_of_day(day_base - zone_hours / 24.0) + zone_hours / 24.0;
    return {transit_hours(east_longitude_rad, t0, 0.0), transit_hours(east_longitude_rad, t0, 12.0)};
}

MoonTransits date_moon_transits(const EventSite& site, const CivilDate& date, int64_t start_time) {
    const double east_longitude_rad = -ddmm_degrees(site.longitude_ddmm) * kPi / 180.0;
    const int64_t at = start_time + 86400;
    const double zone_hours = site.clock.kind == ClockRule::Kind::zone
                                  ? clock_offset_west_seconds(site.clock, at) / 3600.0
                                  : site.time_zone_hours - (clock_local(site.clock, at).dst ? 1.0 : 0.0);
    return moon_transits(east_longitude_rad, zone_hours, events_row_day_base(date, site.time_zone_hours, 1));
}

#include "astro/riseset.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/timecalc.h"

namespace {

constexpr double kSolarPerSidereal = 0.9972695677;     // mean solar hours per sidereal hour
constexpr double kSiderealDay = 23.9344696248;         // solar hours
constexpr double kDayRemainder = 0.0655303752;         // 24 - kSiderealDay
constexpr double kTolerance = 0.004166666666666667;    // hours (15 s)
constexpr double kDepression = 0.01454441043328608;    // 50 arcminutes, radians
constexpr double kMoonRadius = 0.27249;                // Earth radii
constexpr double kAberration = 9.890199094634533e-05;  // 20.4 arcseconds, radians

// sin and cos of the last latitude given to rise_set_sidereal (per thread,
// like the other memories here: each is keyed on its inputs).
thread_local struct {
    double latitude_rad;
    double sin_lat;
    double cos_lat;
} latitude_memory = {0.0, 0.0, 1.0};

// Where the body stands at one instant: what evaluate_body needs besides the latitude.
struct BodyPlace {
    Equatorial q;
    double depression_rad;   // horizon lowering for refraction, semidiameter and parallax
    double parallax_rad;     // Moon only
};

// Places at the local noons asked for lately: every place of one zone shares a
// date's noons, and the table for the next date three of its four days.
constexpr int kNoonMemorySize = 16;
thread_local struct {
    bool valid[kNoonMemorySize];
    Body body[kNoonMemorySize];
    double t_days[kNoonMemorySize];
    BodyPlace place[kNoonMemorySize];
    int next;
} noon_memory = {};

// Blinks the caller's "Working" indicator, if any.
void blink_working(const AstroContext& cx) {
    if (cx.working) cx.working->blink();
}

// True when a Sun event falls at the very ends of the local day.
bool outside_day(double hour) {
    return hour <= kDayRemainder || hour >= kSiderealDay;
}

}  // namespace

SiderealRiseSet rise_set_sidereal(double ra_rad, double dec_rad, double latitude_rad,
                                  double depression_rad) {
    if (latitude_rad != latitude_memory.latitude_rad) {
        latitude_memory = {latitude_rad, std::sin(latitude_rad), std::cos(latitude_rad)};
    }
    double sin_lat = latitude_memory.sin_lat;
    double cos_lat = latitude_memory.cos_lat;

    SiderealRiseSet r = {2, 0.0, 0.0};
    double cos_dec = std::cos(dec_rad);
    if (std::fabs(cos_dec * cos_lat) < 1e-10) return r;

    double s = sin_lat / cos_dec;
    if (s > 1.0) s = 1.0;
    if (s < -1.0) s = -1.0;
    double A = std::acos(s);
    double c = -sin_lat * std::tan(dec_rad + depression_rad * s) / cos_lat;
    if (c < -1.0) {
        r.horizon_case = -1;
        return r;
    }
    if (c > 1.0) {
        r.horizon_case = 1;
        return r;
    }
    r.horizon_case = 0;
    double H = std::acos(c) + depression_rad * std::sin(A);
    r.lst_rise = (ra_rad - H) * 180.0 / kPi / 15.0 + 24.0;
    reduce_range(r.lst_rise, 24.0);
    r.lst_set = (ra_rad + H) * 180.0 / kPi / 15.0;
    reduce_range(r.lst_set, 24.0);
    return r;
}

namespace {

// The body's apparent right ascension and declination, its horizon lowering
// and (Moon) parallax, at t_days.
BodyPlace body_place(Body body, double t_days) {
    BodyPlace b;
    if (body == Body::sun) {
        double lambda = sun_position(t_days) + nutation(t_days).longitude_rad - kAberration;
        b.q = ecliptic_to_equatorial(t_days, lambda, 0.0);
        b.depression_rad = kDepression;
        b.parallax_rad = 0.0;
    } else {
        MoonPosition m = moon_position(t_days);
        double lambda = m.longitude_rad;
        lambda += nutation(t_days).longitude_rad;
        b.q = ecliptic_to_equatorial(t_days, lambda, m.latitude_rad);
        double p = m.parallax_rad;
        b.depression_rad = kDepression + kMoonRadius * std::sin(p) - p;
        b.parallax_rad = p;
    }
    return b;
}

// body_place at a local noon, from noon_memory when it was asked for lately.
BodyPlace noon_place(Body body, double t_days) {
    for (int i = 0; i < kNoonMemorySize; ++i) {
        if (noon_memory.valid[i] && noon_memory.body[i] == body &&
            noon_memory.t_days[i] == t_days)
            return noon_memory.place[i];
    }
    BodyPlace b = body_place(body, t_days);
    int i = noon_memory.next;
    noon_memory.valid[i] = true;
    noon_memory.body[i] = body;
    noon_memory.t_days[i] = t_days;
    noon_memory.place[i] = b;
    noon_memory.next = (i + 1) % kNoonMemorySize;
    return b;
}

// Sidereal times of rising and setting and the horizon case of the context's
// body standing at b.
void apply_place(AstroContext& cx, const BodyPlace& b) {
    if (cx.body == Body::moon) cx.last_lunar_parallax = static_cast<float>(b.parallax_rad);
    SiderealRiseSet r = rise_set_sidereal(b.q.right_ascension_rad, b.q.declination_rad,
                                          cx.latitude_rad, b.depression_rad);
    cx.horizon_case = r.horizon_case;
    if (r.horizon_case == 0) {
        cx.lst_rise = r.lst_rise;
        cx.lst_set = r.lst_set;
    }
}

}  // namespace

void evaluate_body(AstroContext& cx, double t_days) {
    apply_place(cx, body_place(cx.body, t_days));
}

bool horizon_exception(AstroContext& cx) {
    if (cx.horizon_case == 0) return false;
    cx.event_flags = cx.horizon_case == 1 ? always_below : always_above;
    return true;
}

void find_event(AstroContext& cx, Event which, double lst_noon_hours, double t_noon_days) {
    double previous = 1000.0;
    cx.passes = 1;
    while (cx.passes < 6) {
        blink_working(cx);
        double target = which == Event::rise ? cx.lst_rise : cx.lst_set;
        cx.offset = (target - lst_noon_hours) * kSolarPerSidereal;
        if (cx.offset > 12.0)
            cx.offset -= kSiderealDay;
        else if (cx.offset < -12.0)
            cx.offset += kSiderealDay;
        const double t_days = cx.offset / 24.0 + t_noon_days;
        const bool settled = std::fabs(cx.offset - previous) < kTolerance;   // the last pass
        if (settled && which == Event::set && cx.hours_only && cx.event_flags != no_rise) {
            if (cx.body == Body::moon) cx.last_lunar_parallax = static_cast<float>(moon_parallax(t_days));
            blink_working(cx);
            break;
        }
        evaluate_body(cx, t_days);
        blink_working(cx);
        if (horizon_exception(cx)) break;
        if (settled) break;
        previous = cx.offset;
        cx.passes += 1;
    }
}

void rise_and_set_for_day(AstroContext& cx) {
    cx.event_flags = 0;
    double t_noon = start_of_day(cx.day_base - cx.zone_hours / 24.0) +
                    (12.0 + cx.zone_hours) / 24.0;
    double lst_noon = local_sidereal_time(t_noon, cx.east_longitude_rad);

    apply_place(cx, noon_place(cx.body, t_noon));
    if (horizon_exception(cx)) return;

    find_event(cx, Event::rise, lst_noon, t_noon);
    if (cx.passes == 6) {
        cx.event_flags |= no_rise;
    } else {
        cx.rise_hour = 12.0 + cx.offset;
        if (cx.body == Body::sun && outside_day(cx.rise_hour))
            cx.event_flags |= rise_outside_day;
    }

    find_event(cx, Event::set, lst_noon, t_noon);
    if (cx.passes == 6) {
        cx.event_flags |= no_set;
    } else {
        cx.set_hour = 12.0 + cx.offset;
        if (cx.body == Body::sun && outside_day(cx.set_hour))
            cx.event_flags |= set_outside_day;
    }
}

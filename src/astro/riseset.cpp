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

// Places at the local noons and midnights asked for lately: every place of one
// zone shares a date's noons and midnights, and the table for the next date
// three of its four days.
constexpr int kPlaceMemorySize = 32;
thread_local struct {
    bool valid[kPlaceMemorySize];
    Body body[kPlaceMemorySize];
    double t_days[kPlaceMemorySize];
    BodyPlace place[kPlaceMemorySize];
    int next;
} place_memory = {};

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

// body_place at a local noon or midnight, from place_memory when it was asked
// for lately.
BodyPlace remembered_place(Body body, double t_days) {
    for (int i = 0; i < kPlaceMemorySize; ++i) {
        if (place_memory.valid[i] && place_memory.body[i] == body &&
            place_memory.t_days[i] == t_days)
            return place_memory.place[i];
    }
    BodyPlace b = body_place(body, t_days);
    int i = place_memory.next;
    place_memory.valid[i] = true;
    place_memory.body[i] = body;
    place_memory.t_days[i] = t_days;
    place_memory.place[i] = b;
    place_memory.next = (i + 1) % kPlaceMemorySize;
    return b;
}

// True when the context's body stands above its lowered horizon at t_days by
// the sidereal times of rising and setting (what the searches solve for).
// The context is left as it was.
bool up_at(const AstroContext& cx, double t_days) {
    const BodyPlace b = remembered_place(cx.body, t_days);
    const SiderealRiseSet r = rise_set_sidereal(b.q.right_ascension_rad, b.q.declination_rad,
                                                cx.latitude_rad, b.depression_rad);
    if (r.horizon_case != 0) return r.horizon_case != 1;
    double since_rise = local_sidereal_time(t_days, cx.east_longitude_rad) - r.lst_rise;
    double arc = r.lst_set - r.lst_rise;
    reduce_range(since_rise, 24.0);
    reduce_range(arc, 24.0);
    return since_rise < arc;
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

SearchEnd find_event(AstroContext& cx, Event which, double lst_noon_hours, double t_noon_days) {
    double previous = 1000.0;
    bool jumped = false;   // two estimates more than 12 hours apart: across the wrap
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
        if (previous != 1000.0 && std::fabs(cx.offset - previous) > 12.0) jumped = true;
        if (settled && which == Event::set && cx.hours_only) {
            if (cx.body == Body::moon) cx.last_lunar_parallax = static_cast<float>(moon_parallax(t_days));
            blink_working(cx);
            return SearchEnd::settled;
        }
        evaluate_body(cx, t_days);
        blink_working(cx);
        // The settled estimate stands even where the body just stops crossing.
        if (settled) return SearchEnd::settled;
        if (horizon_exception(cx)) return SearchEnd::horizon;
        previous = cx.offset;
        cx.passes += 1;
    }
    return jumped ? SearchEnd::across_wrap : SearchEnd::not_settled;
}

namespace {

constexpr int kScanSteps = 144;        // samples of the day: every 10 minutes
constexpr int kScanHalvings = 14;      // a sample interval halved to 0.04 s
constexpr int kScanBlinkEvery = 12;    // samples between blinks of "Working"
// An event this close to midnight says nothing of the body's side of the
// horizon there (the searches settle to 15 s).
constexpr double kEdgeHours = 0.05;

// How far the body's centre stands above the lowered horizon at t_days, as
// sin(altitude) + sin(depression): positive while it is up.
double height_above_horizon(const AstroContext& cx, double t_days) {
    const BodyPlace b = body_place(cx.body, t_days);
    const double hour_angle =
        local_sidereal_time(t_days, cx.east_longitude_rad) * kPi / 12.0 - b.q.right_ascension_rad;
    const double dec = b.q.declination_rad;
    return std::sin(cx.latitude_rad) * std::sin(dec) +
           std::cos(cx.latitude_rad) * std::cos(dec) * std::cos(hour_angle) +
           std::sin(b.depression_rad);
}

// The instant in [lo, hi] where the height changes sign (h_lo is its height at lo).
double crossing(const AstroContext& cx, double lo, double hi, double h_lo) {
    for (int i = 0; i < kScanHalvings; ++i) {
        const double mid = (lo + hi) / 2.0;
        const double h = height_above_horizon(cx, mid);
        if ((h >= 0.0) == (h_lo >= 0.0)) {
            lo = mid;
            h_lo = h;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2.0;
}

}  // namespace

void scan_day(AstroContext& cx, double t_noon_days) {
    const double start = t_noon_days - 0.5;
    bool rises = false, sets = false;
    double rise_days = 0.0, set_days = 0.0;   // the first rise, the last set
    double t0 = start;
    double h0 = height_above_horizon(cx, t0);
    const bool up_at_start = h0 >= 0.0;
    for (int k = 1; k <= kScanSteps; ++k) {
        if (k % kScanBlinkEvery == 0) blink_working(cx);
        const double t1 = start + static_cast<double>(k) / kScanSteps;
        const double h1 = height_above_horizon(cx, t1);
        if ((h0 >= 0.0) != (h1 >= 0.0)) {
            const double t = crossing(cx, t0, t1, h0);
            if (h1 < 0.0) {
                sets = true;
                set_days = t;
            } else if (!rises) {
                rises = true;
                rise_days = t;
            }
        }
        t0 = t1;
        h0 = h1;
    }

    cx.event_flags = 0;
    cx.all_day = AllDay::crosses;
    cx.rise_hour = 0.0;
    cx.set_hour = 24.0;
    if (rises) {
        cx.rise_hour = 12.0 + (rise_days - t_noon_days) * 24.0;
        if (cx.body == Body::sun && outside_day(cx.rise_hour)) cx.event_flags |= rise_outside_day;
    } else {
        cx.event_flags |= no_rise;
    }
    if (sets) {
        cx.set_hour = 12.0 + (set_days - t_noon_days) * 24.0;
        if (cx.body == Body::sun && outside_day(cx.set_hour)) cx.event_flags |= set_outside_day;
    } else {
        cx.event_flags |= no_set;
    }
    if (!rises && !sets) {
        cx.all_day = up_at_start ? AllDay::up : AllDay::down;
        cx.event_flags |= up_at_start ? always_above : always_below;
    }
    if (cx.body == Body::moon)
        cx.last_lunar_parallax = static_cast<float>(moon_parallax(sets ? set_days : t_noon_days));
}

void rise_and_set_for_day(AstroContext& cx) {
    cx.event_flags = 0;
    cx.all_day = AllDay::crosses;
    double t_noon = start_of_day(cx.day_base - cx.zone_hours / 24.0) +
                    (12.0 + cx.zone_hours) / 24.0;
    double lst_noon = local_sidereal_time(t_noon, cx.east_longitude_rad);

    apply_place(cx, remembered_place(cx.body, t_noon));
    if (horizon_exception(cx)) {
        scan_day(cx, t_noon);
        return;
    }

    // A search that did not settle with its estimates across the wrap has no
    // event in the day; one that met the body up or down, or did not converge,
    // leaves the day to the scan.
    const SearchEnd rise = find_event(cx, Event::rise, lst_noon, t_noon);
    if (rise == SearchEnd::horizon || rise == SearchEnd::not_settled) {
        scan_day(cx, t_noon);
        return;
    }
    if (cx.passes == 6) {
        cx.event_flags |= no_rise;
    } else {
        cx.rise_hour = 12.0 + cx.offset;
        if (cx.body == Body::sun && outside_day(cx.rise_hour))
            cx.event_flags |= rise_outside_day;
    }

    const SearchEnd set = find_event(cx, Event::set, lst_noon, t_noon);
    if (set == SearchEnd::horizon || set == SearchEnd::not_settled ||
        (set == SearchEnd::across_wrap && rise == SearchEnd::across_wrap)) {
        scan_day(cx, t_noon);
        return;
    }
    if (cx.passes == 6) {
        cx.event_flags |= no_set;
    } else {
        cx.set_hour = 12.0 + cx.offset;
        if (cx.body == Body::sun && outside_day(cx.set_hour))
            cx.event_flags |= set_outside_day;
    }

    // Of two sets in the day the day keeps the later, of two rises the earlier.
    // A set before the rise is followed by a second set when the body is down
    // at the end of the day, and follows a second rise when it is down at the
    // start; a rise before the set leaves no room for either.
    if (!(cx.event_flags & (no_rise | no_set)) && cx.set_hour < cx.rise_hour &&
        ((cx.rise_hour < 24.0 - kEdgeHours && !up_at(cx, t_noon + 0.5)) ||
         (cx.set_hour > kEdgeHours && !up_at(cx, t_noon - 0.5))))
        scan_day(cx, t_noon);
}

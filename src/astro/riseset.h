#pragma once
// Rise and set times of the Sun and the Moon for one local day, by iterating
// the sidereal times of rising and setting on the body's moving position.

#include <cstdint>

#include "astro/working_blink.h"

enum class Body { sun, moon };
enum class Event { rise, set };
// Whether a body crosses the horizon on a day or stays above or below it all day.
enum class AllDay : int8_t { crosses, up, down };

// event_flags bits.
constexpr int no_rise = 1;             // no rise in the day
constexpr int rise_outside_day = 2;    // Sun: rise hour at the very ends of the day
constexpr int no_set = 4;              // no set in the day
constexpr int set_outside_day = 8;     // Sun: set hour at the very ends of the day
constexpr int always_below = 0x40;     // an evaluation found horizon case 1
constexpr int always_above = 0x100;    // an evaluation found horizon case -1 or 2

// How a search of find_event ended.
enum class SearchEnd {
    settled,         // two estimates within 15 s (passes < 6)
    horizon,         // an estimate where the body does not cross the horizon
    across_wrap,     // not settled: the estimates jumped across the +-12 hour wrap
    not_settled,     // not settled otherwise: the iteration does not converge
};

struct AstroContext {
    double latitude_rad;        // north positive
    double east_longitude_rad;  // east positive (negative in the west)
    double zone_hours;          // local clock + zone_hours = UT, daylight time taken off
    double day_base;            // day number that selects the local day
    Body body;
    double lst_rise;            // sidereal time of rising, hours 0..24 (latest evaluation)
    double lst_set;             // sidereal time of setting, hours 0..24
    int horizon_case;           // 0 crosses; -1 always above; 1 always below; 2 no answer
    double offset;              // latest estimate, clock hours from local noon, -12..12
    int passes;                 // passes of the latest search, 1..6 (6 = did not settle)
    int event_flags;
    double rise_hour;           // local clock hours
    double set_hour;            // local clock hours
    AllDay all_day;             // up or down: neither rise nor set in the day
    float last_lunar_parallax;  // radians, from the latest lunar evaluation
    WorkingBlink* working;      // blinked twice in every pass of a search; may be null
    // Set when the caller reads of a day only the hours, event_flags, all_day
    // and the Moon's parallax. The settled pass of a set search then evaluates
    // the parallax alone, or for the Sun nothing: its horizon case is not
    // looked at, and the sidereal times it would find are not read again.
    bool hours_only;
};

struct SiderealRiseSet {
    int horizon_case;   // as AstroContext::horizon_case
    double lst_rise;    // hours 0..24, only for case 0
    double lst_set;     // hours 0..24, only for case 0
};

// Sidereal times of rising and setting, hours, for right ascension and
// declination (radians) at latitude latitude_rad with the horizon lowered by
// depression_rad; lst_rise and lst_set are left 0 unless the case is 0.
SiderealRiseSet rise_set_sidereal(double ra_rad, double dec_rad, double latitude_rad,
                                  double depression_rad);
// Evaluates the context's body at t_days into lst_rise, lst_set, horizon_case
// (and last_lunar_parallax for the Moon).
void evaluate_body(AstroContext& cx, double t_days);
// False when the body crosses the horizon; otherwise records always_below or
// always_above in event_flags (replacing them) and returns true.
bool horizon_exception(AstroContext& cx);
// Iterates one event: fills offset (hours from local noon) and passes. An
// estimate where the body does not cross the horizon ends the search, unless
// it is the settled one.
SearchEnd find_event(AstroContext& cx, Event which, double lst_noon_hours, double t_noon_days);
// Rise and set of the context's body by the body's altitude through the local
// day around t_noon_days: rise_hour, set_hour, event_flags, all_day. Of two
// rises in the day the earlier is taken, of two sets the later.
void scan_day(AstroContext& cx, double t_noon_days);
// Rise and set of the context's body on its local day: rise_hour, set_hour,
// event_flags, all_day. The iteration of find_event from noon; where the body
// stays up or down at an estimate, the iteration does not converge, or the day
// holds a second rise or set, the day is scanned instead.
void rise_and_set_for_day(AstroContext& cx);

#pragma once
// Rise and set times of the Sun and the Moon for one local day, by iterating
// the sidereal times of rising and setting on the body's moving position.

#include <cstdint>

#include "astro/working_blink.h"

enum class Body { sun, moon };
enum class Event { rise, set };

// event_flags bits.
constexpr int no_rise = 1;             // the rise search did not settle in five passes
constexpr int rise_outside_day = 2;    // Sun: rise hour at the very ends of the day
constexpr int no_set = 4;              // the set search did not settle in five passes
constexpr int set_outside_day = 8;     // Sun: set hour at the very ends of the day
constexpr int always_below = 0x40;     // an evaluation found horizon case 1
constexpr int always_above = 0x100;    // an evaluation found horizon case -1 or 2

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
    float last_lunar_parallax;  // radians, from the latest lunar evaluation
    WorkingBlink* working;      // blinked twice in every pass of a search; may be null
    // Set when the caller reads of a day only the hours, whether each search
    // settled (event_flags equal to no_rise or no_set) and the Moon's parallax.
    // The last pass of a set search then evaluates the parallax alone, or for
    // the Sun nothing, unless the rise did not settle: what its horizon case
    // would record in event_flags changes none of these, and the sidereal
    // times it would find are not read again.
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
// Iterates one event: fills offset (hours from local noon) and passes.
void find_event(AstroContext& cx, Event which, double lst_noon_hours, double t_noon_days);
// Rise and set of the context's body on its local day: rise_hour, set_hour, event_flags.
void rise_and_set_for_day(AstroContext& cx);

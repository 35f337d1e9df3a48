#include "astro/phase.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/timecalc.h"

float moon_illumination_percent(double t_days) {
    MoonPosition m = moon_position(t_days);
    double moon_lambda = m.longitude_rad + nutation(t_days).longitude_rad;
    reduce_range(moon_lambda, kTwoPi);
    double sun_lambda = sun_position(t_days);
    reduce_range(sun_lambda, kTwoPi);
    double elongation = std::acos(std::cos(m.latitude_rad) * std::cos(moon_lambda - sun_lambda));
    return static_cast<float>(elongation / kPi * 100.0);
}

float closeness_index(float parallax_rad) {
    return static_cast<float>((parallax_rad - 0.0156) / 0.0023);
}

#pragma once
// The Moon's phase percentage and its closeness to the Earth.

// The Moon's elongation from the Sun as a share of 180 degrees, 0 new .. 100
// full, at the day number t_days.
float moon_illumination_percent(double t_days);
// Closeness index of a horizontal parallax (radians): ~0 at apogee, ~1 at perigee.
float closeness_index(float parallax_rad);

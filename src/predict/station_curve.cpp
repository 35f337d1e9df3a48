#include "predict/station_curve.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>

#include "predict/harmonic_constituents.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// Grid of the curve's samples between which extremes are sought and offset
// stations interpolated: one minute.
constexpr double kGridHours = 1.0 / 60.0;
// Halving on the slope stops once the extreme is known to this many hours (a hundredth of a second).
constexpr double kRootHours = 1.0 / 360000.0;
// A high and a low closer in height than this are a stand, not a tide.
constexpr double kStandMetres = 0.001;
// Longest span between two extremes sought beyond a window's ends, hours.
constexpr double kExtremeMargin = 14.0;

// One constituent in use: amplitude (node factor applied), phase at hour 0, speed.
struct Term {
    double amplitude_m;
    double phase_rad;
    double speed_rad_per_hour;
};

struct ReferenceCurve {
    double mean_level_m;
    std::vector<Term> terms;
};

ReferenceCurve reference_curve(const StationHarmonics& h, int year) {
    const ConstituentFactors* year_factors = harmonic_constituent_factors(year);
    ReferenceCurve c{h.mean_level_m, {}};
    c.terms.reserve(static_cast<size_t>(h.count));
    for (int i = 0; i < h.count; ++i) {
        const StationConstituent& s = h.terms[i];
        const ConstituentFactors& f = year_factors[s.constituent];
        c.terms.push_back({double{s.amplitude_m} * f.node_factor, (double{f.v0_u_deg} - s.phase_deg) * kDegree,
                           harmonic_constituents[s.constituent].speed_deg_per_hour * kDegree});
    }
    return c;
}

double angle_at(const Term& t, double hour) { return std::fmod(t.speed_rad_per_hour * hour, 2 * kPi) + t.phase_rad; }

double height_at(const ReferenceCurve& c, double hour) {
    double sum = c.mean_level_m;
    for (const Term& t : c.terms) sum += t.amplitude_m * std::cos(angle_at(t, hour));
    return sum;
}

double slope_at(const ReferenceCurve& c, double hour) {
    double sum = 0.0;
    for (const Term& t : c.terms) sum -= t.amplitude_m * t.speed_rad_per_hour * std::sin(angle_at(t, hour));
    return sum;
}

// Heights at start + k * step, k = 0 .. count-1, each term turned by a fixed
// rotation per step.
void grid_heights(const ReferenceCurve& c, double start, double step, int count, double* out) {
    std::fill(out, out + count, c.mean_level_m);
    for (const Term& t : c.terms) {
        std::complex<double> z = std::polar(t.amplitude_m, angle_at(t, start));
        const std::complex<double> turn = std::polar(1.0, t.speed_rad_per_hour * step);
        for (int k = 0; k < count; ++k) {
            out[k] += z.real();
            z *= turn;
        }
    }
}

// The time within [a, b] where the slope changes sign, by halving.
double slope_root(const ReferenceCurve& c, double a, double b) {
    double sa = slope_at(c, a);
    while (b - a > kRootHours) {
        const double m = 0.5 * (a + b);
        const double sm = slope_at(c, m);
        if ((sm > 0) == (sa > 0)) {
            a = m;
            sa = sm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// Whether `a` is higher (for highs; lower for lows) than `b` of its kind.
bool more_extreme(const TideExtreme& a, const TideExtreme& b) { return (a.height_m > b.height_m) == a.high; }

// Adds an extreme to those found before, unless it and the last make a pair
// that is to go (`drops`): then both go, which leaves highs and lows in turn,
// and of the pair's first and the next extreme of its kind the higher (lower)
// stays. `dropped` holds that first one meanwhile.
template <class Drops>
void add_extreme(std::vector<TideExtreme>& out, TideExtreme e, std::optional<TideExtreme>& dropped, Drops drops) {
    if (!out.empty() && out.back().high != e.high && drops(out.back(), e)) {
        dropped = out.back();
        out.pop_back();
        return;
    }
    if (dropped && dropped->high == e.high && more_extreme(*dropped, e)) e = *dropped;
    dropped.reset();
    out.push_back(e);
}

// A high and a low within a millimetre of each other are a stand, not a tide.
bool stand(const TideExtreme& a, const TideExtreme& b) { return std::fabs(a.height_m - b.height_m) < kStandMetres; }

// The reference curve's highs and lows in [from, to].
std::vector<TideExtreme> reference_extremes(const ReferenceCurve& c, double from, double to) {
    std::vector<TideExtreme> out;
    std::optional<TideExtreme> dropped;
    if (c.terms.empty() || to <= from) return out;
    const int n = static_cast<int>(std::ceil((to - from) / kGridHours)) + 1;
    std::vector<double> h(static_cast<size_t>(n));
    grid_heights(c, from, kGridHours, n, h.data());
    // A sign change of the differences at sample k: an extreme within a step of it.
    for (int k = 1; k + 1 < n; ++k) {
        const double d0 = h[k] - h[k - 1], d1 = h[k + 1] - h[k];
        const bool high = d0 > 0 && d1 <= 0;
        const bool low = d0 < 0 && d1 >= 0;
        if (!high && !low) continue;
        const double a = from + (k - 1) * kGridHours, b = from + (k + 1) * kGridHours;
        const double sa = slope_at(c, a), sb = slope_at(c, b);
        const double t = (sa > 0) != (sb > 0) ? slope_root(c, a, b) : from + k * kGridHours;
        add_extreme(out, {t, height_at(c, t), high}, dropped, stand);
    }
    return out;
}

// An offset station's extreme of a reference extreme.
TideExtreme corrected(const TideExtreme& e, const TideOffsets& o) {
    if (e.high) return {e.hour + o.high_time_min / 60.0, e.height_m * o.high_height_ratio + o.high_height_add_m, true};
    return {e.hour + o.low_time_min / 60.0, e.height_m * o.low_height_ratio + o.low_height_add_m, false};
}

double max_time_offset_hours(const TideOffsets& o) {
    return std::max(std::abs(o.high_time_min), std::abs(o.low_time_min)) / 60.0;
}

// The reference extremes an offset station keeps: where the corrections of
// high and low water differ by more than a short stand of the reference (a
// high, a low a few minutes later and another high) lasts, they would put the
// stand's low before the high ahead of it; such a pair goes, as a stand does.
std::vector<TideExtreme> kept_extremes(const std::vector<TideExtreme>& reference, const TideOffsets& o) {
    std::vector<TideExtreme> kept;
    std::optional<TideExtreme> dropped;
    const auto turned_round = [&o](const TideExtreme& a, const TideExtreme& b) {
        return corrected(b, o).hour <= corrected(a, o).hour;
    };
    for (const TideExtreme& e : reference) add_extreme(kept, e, dropped, turned_round);
    return kept;
}

// Samples of an offset station on the reference's grid: for a reference time
// t between extremes a and b, p = (h(t) - h_a) / (h_b - h_a) is how far the
// reference curve has come from a to b; the station's time is
// t + dt_a + p (dt_b - dt_a) and its height h'_a + p (h'_b - h'_a), where
// h'_a and h'_b are the corrected heights of a and b: the curve runs from one
// corrected extreme to the next without overshooting either.
struct OffsetSamples {
    std::vector<double> hour;
    std::vector<double> height_m;
};

void add_segment(const ReferenceCurve& c, const TideExtreme& a, const TideExtreme& b, const TideOffsets& o,
                 OffsetSamples& s) {
    const TideExtreme ca = corrected(a, o), cb = corrected(b, o);
    const double dt_a = ca.hour - a.hour, dt_b = cb.hour - b.hour;
    const int n = std::max(2, static_cast<int>(std::ceil((b.hour - a.hour) / kGridHours)) + 1);
    const double step = (b.hour - a.hour) / (n - 1);
    std::vector<double> h(static_cast<size_t>(n));
    grid_heights(c, a.hour, step, n, h.data());
    const double range = b.height_m - a.height_m;
    double p = 0.0;
    // The first sample of a segment is the last of the one before.
    for (int k = s.hour.empty() ? 0 : 1; k < n; ++k) {
        const double href = k == 0 ? a.height_m : k == n - 1 ? b.height_m : h[k];
        p = std::max(p, range == 0.0 ? 0.0 : std::clamp((href - a.height_m) / range, 0.0, 1.0));
        const double t = a.hour + k * step + dt_a + p * (dt_b - dt_a);
        s.hour.push_back(s.hour.empty() ? t : std::max(t, s.hour.back()));
        s.height_m.push_back(ca.height_m + p * (cb.height_m - ca.height_m));
    }
}

OffsetSamples offset_samples(const ReferenceCurve& c, const TideOffsets& o, double from, double to) {
    OffsetSamples s;
    const double margin = max_time_offset_hours(o) + kExtremeMargin;
    const std::vector<TideExtreme> ext = kept_extremes(reference_extremes(c, from - margin, to + margin), o);
    for (size_t e = 0; e + 1 < ext.size(); ++e) {
        if (corrected(ext[e + 1], o).hour < from - 1.0 || corrected(ext[e], o).hour > to + 1.0) continue;
        add_segment(c, ext[e], ext[e + 1], o, s);
    }
    return s;
}

// Each instant between the two samples around it, read along the sample
// times from where the last instant was found.
void interpolate(const OffsetSamples& s, const ReferenceCurve& c, double start_hour, double step_hours, int count,
                 TideUnit unit, float* heights) {
    size_t at = 0;
    for (int k = 0; k < count; ++k) {
        const double t = start_hour + k * step_hours;
        if (s.hour.size() < 2) {
            heights[k] = static_cast<float>(height_in(height_at(c, t), unit));
            continue;
        }
        if (at > 0 && s.hour[at] > t) at = 0;
        while (at + 2 < s.hour.size() && s.hour[at + 1] <= t) ++at;
        const double t0 = s.hour[at], t1 = s.hour[at + 1];
        const double f = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0, 1.0) : 0.0;
        heights[k] = static_cast<float>(height_in(s.height_m[at] + f * (s.height_m[at + 1] - s.height_m[at]), unit));
    }
}

}  // namespace

void station_heights(const StationTide& tide, int year, double start_hour, double step_hours, int count,
                     TideUnit unit, float* heights) {
    if (count <= 0) return;
    const ReferenceCurve c = reference_curve(*tide.harmonics, year);
    if (!tide.offsets) {
        std::vector<double> h(static_cast<size_t>(count));
        grid_heights(c, start_hour, step_hours, count, h.data());
        for (int k = 0; k < count; ++k) heights[k] = static_cast<float>(height_in(h[k], unit));
        return;
    }
    const double end_hour = start_hour + step_hours * (count - 1);
    const OffsetSamples s = offset_samples(c, *tide.offsets, std::min(start_hour, end_hour),
                                           std::max(start_hour, end_hour));
    interpolate(s, c, start_hour, step_hours, count, unit, heights);
}

std::vector<TideExtreme> station_extremes(const StationTide& tide, int year, double from_hour, double to_hour) {
    const ReferenceCurve c = reference_curve(*tide.harmonics, year);
    if (!tide.offsets) return reference_extremes(c, from_hour, to_hour);
    const TideOffsets& o = *tide.offsets;
    const double margin = max_time_offset_hours(o) + kExtremeMargin;
    std::vector<TideExtreme> out;
    for (const TideExtreme& e : kept_extremes(reference_extremes(c, from_hour - margin, to_hour + margin), o)) {
        const TideExtreme x = corrected(e, o);
        if (x.hour >= from_hour && x.hour <= to_hour) out.push_back(x);
    }
    return out;
}

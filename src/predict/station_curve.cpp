#include "predict/station_curve.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "predict/constituent_years.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Grid of the curve's samples between which extremes are sought and offset
// stations interpolated: one minute.
constexpr double kGridHours = 1.0 / 60.0;
// Longest span between two extremes sought beyond a window's ends, hours.
constexpr double kExtremeMargin = 14.0;

// One constituent in use: amplitude (node factor applied), phase at hour 0, speed.
struct Term {
    double amplitude_ft;
    double phase_rad;
    double speed_rad_per_hour;
};

struct ReferenceCurve {
    double mean_level_ft;
    int count;
    Term term[kConstituentCount];
};

ReferenceCurve reference_curve(const StationHarmonics& h, int year) {
    const ConstituentYear& cy = database_constituent_year(year);
    ReferenceCurve c;
    c.mean_level_ft = h.mean_level_ft;
    c.count = 0;
    for (int j = 0; j < kConstituentCount; ++j) {
        if (h.amplitude_ft[j] == 0.0f) continue;
        Term& t = c.term[c.count++];
        t.amplitude_ft = double{h.amplitude_ft[j]} * cy.node_factor_x1000[j] / 1000.0;
        t.phase_rad = (cy.v0_u_tenth_deg[j] / 10.0 - double{h.epoch_deg[j]}) * kDegree;
        t.speed_rad_per_hour = constituents[j].speed_deg_per_hour * kDegree;
    }
    return c;
}

double height_at(const ReferenceCurve& c, double hour) {
    double sum = 0.0;
    for (int i = 0; i < c.count; ++i) {
        const Term& t = c.term[i];
        sum += t.amplitude_ft * std::cos(std::fmod(t.speed_rad_per_hour * hour, 2 * 3.14159265358979323846) +
                                         t.phase_rad);
    }
    return c.mean_level_ft + sum;
}

double slope_at(const ReferenceCurve& c, double hour) {
    double sum = 0.0;
    for (int i = 0; i < c.count; ++i) {
        const Term& t = c.term[i];
        sum -= t.amplitude_ft * t.speed_rad_per_hour *
               std::sin(std::fmod(t.speed_rad_per_hour * hour, 2 * 3.14159265358979323846) + t.phase_rad);
    }
    return sum;
}

// Heights at start + k * step, k = 0 .. count-1, each term turned by a fixed
// rotation per step.
void grid_heights(const ReferenceCurve& c, double start, double step, int count, double* out) {
    std::fill(out, out + count, c.mean_level_ft);
    for (int i = 0; i < c.count; ++i) {
        const Term& t = c.term[i];
        std::complex<double> z = std::polar(t.amplitude_ft,
                                            std::fmod(t.speed_rad_per_hour * start, 2 * 3.14159265358979323846) +
                                                t.phase_rad);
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
    for (int i = 0; i < 40 && b - a > 1e-7; ++i) {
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

// The reference curve's highs and lows in [from, to].
std::vector<TideExtreme> reference_extremes(const ReferenceCurve& c, double from, double to) {
    std::vector<TideExtreme> out;
    if (c.count == 0 || to <= from) return out;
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
        out.push_back({t, height_at(c, t), high});
    }
    return out;
}

// An offset station's extreme of a reference extreme.
TideExtreme corrected(const TideExtreme& e, const TideOffsets& o) {
    if (e.high) return {e.hour + o.high_time_min / 60.0, e.height_ft * o.high_height_ratio + o.high_height_add_ft, true};
    return {e.hour + o.low_time_min / 60.0, e.height_ft * o.low_height_ratio + o.low_height_add_ft, false};
}

double max_time_offset_hours(const TideOffsets& o) {
    return std::max(std::abs(o.high_time_min), std::abs(o.low_time_min)) / 60.0;
}

// Samples of an offset station on the reference's grid: for a reference time
// t between extremes a and b, p = (h(t) - h_a) / (h_b - h_a) is how far the
// reference curve has come from a to b; the time correction, the ratio and
// the addition go from a's to b's along p: the station's time is
// t + dt_a + p (dt_b - dt_a), its height h(t) (r_a + p (r_b - r_a)) + add_a + p (add_b - add_a).
struct OffsetSamples {
    std::vector<double> hour;
    std::vector<double> height_ft;
};

OffsetSamples offset_samples(const ReferenceCurve& c, const TideOffsets& o, double from, double to) {
    OffsetSamples s;
    const double margin = max_time_offset_hours(o) + kExtremeMargin;
    const std::vector<TideExtreme> ext = reference_extremes(c, from - margin, to + margin);
    for (size_t e = 0; e + 1 < ext.size(); ++e) {
        const TideExtreme& a = ext[e];
        const TideExtreme& b = ext[e + 1];
        const TideExtreme ca = corrected(a, o), cb = corrected(b, o);
        if (cb.hour < from - 1.0 || ca.hour > to + 1.0) continue;
        const double dt_a = ca.hour - a.hour, dt_b = cb.hour - b.hour;
        const double ra = a.high ? o.high_height_ratio : o.low_height_ratio;
        const double rb = b.high ? o.high_height_ratio : o.low_height_ratio;
        const double aa = a.high ? o.high_height_add_ft : o.low_height_add_ft;
        const double ab = b.high ? o.high_height_add_ft : o.low_height_add_ft;
        const int n = std::max(2, static_cast<int>(std::ceil((b.hour - a.hour) / kGridHours)) + 1);
        const double step = (b.hour - a.hour) / (n - 1);
        std::vector<double> h(static_cast<size_t>(n));
        grid_heights(c, a.hour, step, n, h.data());
        const double range = b.height_ft - a.height_ft;
        // The first sample of a segment is the last of the one before.
        for (int k = s.hour.empty() ? 0 : 1; k < n; ++k) {
            const double t = a.hour + k * step;
            const double href = k == 0 ? a.height_ft : k == n - 1 ? b.height_ft : h[k];
            const double p = range == 0.0 ? 0.0 : std::clamp((href - a.height_ft) / range, 0.0, 1.0);
            s.hour.push_back(t + dt_a + p * (dt_b - dt_a));
            s.height_ft.push_back(href * (ra + p * (rb - ra)) + aa + p * (ab - aa));
        }
    }
    return s;
}

}  // namespace

void station_heights(const StationTide& tide, int year, double start_hour, double step_hours, int count,
                     float* heights_ft) {
    if (count <= 0) return;
    const ReferenceCurve c = reference_curve(*tide.harmonics, year);
    if (!tide.offsets) {
        std::vector<double> h(static_cast<size_t>(count));
        grid_heights(c, start_hour, step_hours, count, h.data());
        for (int k = 0; k < count; ++k) heights_ft[k] = static_cast<float>(h[k]);
        return;
    }
    const double end_hour = start_hour + step_hours * (count - 1);
    const OffsetSamples s = offset_samples(c, *tide.offsets, std::min(start_hour, end_hour),
                                           std::max(start_hour, end_hour));
    // Each instant between the two samples around it, read along the sample
    // times from where the last instant was found.
    size_t at = 0;
    for (int k = 0; k < count; ++k) {
        const double t = start_hour + k * step_hours;
        if (s.hour.size() < 2) {
            heights_ft[k] = static_cast<float>(height_at(c, t));
            continue;
        }
        if (at > 0 && s.hour[at] > t) at = 0;
        while (at + 2 < s.hour.size() && s.hour[at + 1] <= t) ++at;
        const double t0 = s.hour[at], t1 = s.hour[at + 1];
        const double f = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0, 1.0) : 0.0;
        heights_ft[k] = static_cast<float>(s.height_ft[at] + f * (s.height_ft[at + 1] - s.height_ft[at]));
    }
}

std::vector<TideExtreme> station_extremes(const StationTide& tide, int year, double from_hour, double to_hour) {
    const ReferenceCurve c = reference_curve(*tide.harmonics, year);
    if (!tide.offsets) return reference_extremes(c, from_hour, to_hour);
    const TideOffsets& o = *tide.offsets;
    const double margin = max_time_offset_hours(o) + 1.0;
    std::vector<TideExtreme> out;
    for (const TideExtreme& e : reference_extremes(c, from_hour - margin, to_hour + margin)) {
        const TideExtreme x = corrected(e, o);
        if (x.hour >= from_hour && x.hour <= to_hour) out.push_back(x);
    }
    std::sort(out.begin(), out.end(), [](const TideExtreme& a, const TideExtreme& b) { return a.hour < b.hour; });
    return out;
}

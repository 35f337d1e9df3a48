#include "predict/tide.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#define QB_TIDE_SSE2 1
#include <emmintrin.h>
#if defined(__GNUC__)
#define QB_TIDE_AVX2 1
#include <immintrin.h>
#endif
#endif

#include "pc/calendar.h"
#include "predict/constituent_years.h"

namespace {

struct QuarterWaveTable {
    float cosine[kQuarterWaveEntries];
};

// cos(k * 90 deg / 2048) rounded to six decimals for k < 2048; the last two
// entries close the quarter.
QuarterWaveTable make_quarter_wave() {
    QuarterWaveTable t{};
    const double pi = std::acos(-1.0);
    for (int k = 0; k < 2048; ++k) {
        t.cosine[k] = static_cast<float>(std::round(std::cos(k * pi / 4096.0) * 1e6) / 1e6);
    }
    t.cosine[2048] = 0.000069f;
    t.cosine[2049] = 0.0f;
    return t;
}

const QuarterWaveTable& quarter_wave() {
    static const QuarterWaveTable table = make_quarter_wave();
    return table;
}

// Signed cosine of phase V (circle units) from the quarter-wave table `cos`.
inline float lookup(const float* cos, float v) {
    if (v <= 2048.0f) return cos[static_cast<int>(v + 1.5)];
    if (v <= 4096.0f) return -cos[static_cast<int>(4096.0f - v)];
    if (v <= 6144.0f) return -cos[static_cast<int>(v - 4096.0f + 1.5)];
    return cos[static_cast<int>(8192.0f - v + 1.5)];
}

}  // namespace

TideScale tide_scale(const HarmonicTable& table, int ratio_percent) {
    TideScale s;
    s.mean_level_ft = static_cast<float>(table.mean_level / 10.0);
    s.scale_top_ft = static_cast<float>((table.scale_height / 10.0 + s.mean_level_ft) * ratio_percent / 100.0);
    return s;
}

double tide_start_hour(int time_offset_hmm, const CivilDate& date) {
    const int d = day_of_year(date.year, date.month, date.day);   // zero-based day of the date
    const int h = time_offset_hmm / 100;
    const double hours = h + (time_offset_hmm / 100.0 - h) / 0.6;
    double h0 = d * 24.0 - 8.0 - hours;
    if (h0 < 0.0) h0 += 24.0;
    return h0;
}

PreparedTide prepare_tide(const HarmonicTable& table, int time_offset_hmm, const CivilDate& date) {
    const float circle_per_degree = 8192.0f / 360.0f;
    const double h0 = tide_start_hour(time_offset_hmm, date);
    const ConstituentYear& year = constituent_year(date.year);
    PreparedTide prepared;
    prepared.count = 0;
    prepared.mean_level_ft = static_cast<float>(table.mean_level / 10.0);
    for (int j = 0; j < kConstituentCount; ++j) {
        if (table.amplitude[j] == 0) continue;
        const Constituent& c = constituents[j];
        PreparedConstituent& e = prepared.entry[prepared.count++];
        e.amplitude_ft = static_cast<float>(int32_t{table.amplitude[j]} * year.node_factor_x1000[j] / 1e6);
        double phi_deg = static_cast<int16_t>(year.v0_u_tenth_deg[j] - table.epoch[j]) / 10.0;
        if (phi_deg < 0.0) phi_deg += 360.0;
        const float year_phase = static_cast<float>(phi_deg * circle_per_degree);
        e.step = c.speed_circle_per_hour / 10.0f;
        float phase = static_cast<float>(
            std::fmod(double{c.speed_circle_per_hour} * h0 + year_phase, double{kCircleUnits}));
        // Keep the argument in 0 <= phase < 8192 even where the float rounds up.
        if (phase < 0.0f) phase += kCircleUnits;
        if (phase >= kCircleUnits) phase -= kCircleUnits;
        e.phase = phase;
    }
    return prepared;
}

float tide_height_step(PreparedTide& prepared) {
    const float* cos = quarter_wave().cosine;
    float sum = 0.0f;
    for (int n = 0; n < prepared.count; ++n) {
        PreparedConstituent& e = prepared.entry[n];
        sum = static_cast<float>(sum + double{e.amplitude_ft} * lookup(cos, e.phase));
        float v = e.phase + e.step;
        while (v >= kCircleUnits) v -= kCircleUnits;
        e.phase = v;
    }
    return sum + prepared.mean_level_ft;
}

#if QB_TIDE_SSE2
namespace {

// The cosine lookup() gives, for every phase by half units: entry 2j is the
// cosine at V = j / 2 and entry 2j + 1 the cosine for j / 2 < V < (j + 1) / 2,
// where every quadrant's index rule gives one value (the rules change only at
// multiples of half a unit). Checked against lookup() for every float phase.
struct HalfUnitTable {
    float cosine[2 * 2 * 8192];
};

const HalfUnitTable& half_unit_table() {
    static const HalfUnitTable table = [] {
        HalfUnitTable t{};
        const float* cos = quarter_wave().cosine;
        for (int j = 0; j < 2 * 8192; ++j) {
            t.cosine[2 * j] = lookup(cos, static_cast<float>(j) / 2.0f);
            t.cosine[2 * j + 1] = lookup(cos, static_cast<float>(j) / 2.0f + 0.25f);
        }
        return t;
    }();
    return table;
}

// The half-unit table's entries for four phases V (0 <= V < 8192).
inline __m128i half_unit_indexes(__m128 v) {
    const __m128 u = _mm_add_ps(v, v);                          // exact
    const __m128i j = _mm_cvttps_epi32(u);                      // whole half units
    const __m128i between = _mm_castps_si128(_mm_cmpneq_ps(u, _mm_cvtepi32_ps(j)));
    return _mm_sub_epi32(_mm_add_epi32(j, j), between);         // between: -1
}

// The block's heights from its terms (term[n * stride + i] for constituent n
// at column i): sixteen columns side by side summed over the constituents in
// order, each sum held as a double that is rounded to float after every term.
void sum_terms(const PreparedTide& tide, const float* term, int stride, int width, float* heights_ft) {
    for (int i = 0; i < width; i += 16) {
        __m128d sum[8];
        for (__m128d& x : sum) x = _mm_setzero_pd();
        for (int n = 0; n < tide.count; ++n) {
            const __m128d a = _mm_set1_pd(tide.entry[n].amplitude_ft);
            const float* t = term + n * stride + i;
            for (int q = 0; q < 4; ++q) {
                const __m128 four = _mm_load_ps(t + 4 * q);
                const __m128d low = _mm_cvtps_pd(four);
                const __m128d high = _mm_cvtps_pd(_mm_movehl_ps(four, four));
                sum[2 * q] = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_add_pd(sum[2 * q], _mm_mul_pd(a, low))));
                sum[2 * q + 1] = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_add_pd(sum[2 * q + 1], _mm_mul_pd(a, high))));
            }
        }
        alignas(16) double sums[16];
        for (int k = 0; k < 8; ++k) _mm_store_pd(sums + 2 * k, sum[k]);
        for (int k = 0; k < 16 && i + k < width; ++k) heights_ft[i + k] = static_cast<float>(sums[k]) + tide.mean_level_ft;
    }
}

// The sums of tide_height_step, term for term in the same order, so every
// float rounds the same, computed in SIMD lanes: a block of columns at a
// time, first the terms of four constituents side by side along the block
// (each phase stepped once per column, its cosine taken from the half-unit
// table), then the block's columns summed side by side.
void heights_sse2(const PreparedTide& tide, int count, float* heights_ft) {
    constexpr int kBlock = 128;
    constexpr int kRoom = (kConstituentCount + 3) / 4 * 4;
    const float* cos = half_unit_table().cosine;
    alignas(16) float phase[kRoom] = {};
    alignas(16) float step[kRoom] = {};
    for (int n = 0; n < tide.count; ++n) {
        phase[n] = tide.entry[n].phase;
        step[n] = tide.entry[n].step;
    }
    alignas(16) float term[kRoom][kBlock];
    const int groups = (tide.count + 3) / 4;
    const __m128 circle = _mm_set1_ps(kCircleUnits);
    for (int first = 0; first < count; first += kBlock) {
        const int width = count - first < kBlock ? count - first : kBlock;
        // Every group's phase in its own register chain, the groups side by
        // side so that the chains overlap.
        __m128 v[kRoom / 4], s[kRoom / 4];
        for (int g = 0; g < groups; ++g) {
            v[g] = _mm_load_ps(phase + 4 * g);
            s[g] = _mm_load_ps(step + 4 * g);
        }
        for (int i = 0; i < width; ++i) {
            for (int g = 0; g < groups; ++g) {
                const __m128i index = half_unit_indexes(v[g]);
                const uint64_t low = static_cast<uint64_t>(_mm_cvtsi128_si64(index));
                const uint64_t high = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
                term[4 * g][i] = cos[static_cast<uint32_t>(low)];
                term[4 * g + 1][i] = cos[low >> 32];
                term[4 * g + 2][i] = cos[static_cast<uint32_t>(high)];
                term[4 * g + 3][i] = cos[high >> 32];
                // The next column: one step on, once round the circle at most.
                const __m128 next = _mm_add_ps(v[g], s[g]);
                v[g] = _mm_sub_ps(next, _mm_and_ps(_mm_cmpge_ps(next, circle), circle));
            }
        }
        for (int g = 0; g < groups; ++g) _mm_store_ps(phase + 4 * g, v[g]);
        // The sums run sixteen columns at a time: the ones past the block's end are 0.
        for (int n = 0; n < tide.count; ++n)
            for (int i = width; i < (width + 15) / 16 * 16; ++i) term[n][i] = 0.0f;
        sum_terms(tide, term[0], kBlock, width, heights_ft + first);
    }
}

#if QB_TIDE_AVX2
// heights_sse2 with the terms of eight constituents side by side and the sums
// of four columns in a register. The phases are kept in half units (doubling
// is exact, and so is every step and wrap doubled), where the half-unit
// table's entry is floor + ceil.
__attribute__((target("avx2"))) void heights_avx2(const PreparedTide& tide, int count, float* heights_ft) {
    constexpr int kBlock = 128;
    constexpr int kRoom = (kConstituentCount + 7) / 8 * 8;
    const float* cos = half_unit_table().cosine;
    alignas(32) float phase[kRoom] = {};
    alignas(32) float step[kRoom] = {};
    for (int n = 0; n < tide.count; ++n) {
        phase[n] = 2.0f * tide.entry[n].phase;
        step[n] = 2.0f * tide.entry[n].step;
    }
    alignas(32) float term[kRoom][kBlock];
    const int groups = (tide.count + 7) / 8;
    const __m256 circle = _mm256_set1_ps(2.0f * kCircleUnits);
    for (int first = 0; first < count; first += kBlock) {
        const int width = count - first < kBlock ? count - first : kBlock;
        __m256 v[kRoom / 8], s[kRoom / 8];
        for (int g = 0; g < groups; ++g) {
            v[g] = _mm256_load_ps(phase + 8 * g);
            s[g] = _mm256_load_ps(step + 8 * g);
        }
        for (int i = 0; i < width; ++i) {
            for (int g = 0; g < groups; ++g) {
                const __m256 u = v[g];
                const __m256i index = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_floor_ps(u), _mm256_ceil_ps(u)));
                const __m128i low = _mm256_castsi256_si128(index);
                const __m128i high = _mm256_extracti128_si256(index, 1);
                const uint64_t w[4] = {static_cast<uint64_t>(_mm_cvtsi128_si64(low)),
                                       static_cast<uint64_t>(_mm_extract_epi64(low, 1)),
                                       static_cast<uint64_t>(_mm_cvtsi128_si64(high)),
                                       static_cast<uint64_t>(_mm_extract_epi64(high, 1))};
                for (int q = 0; q < 4; ++q) {
                    term[8 * g + 2 * q][i] = cos[static_cast<uint32_t>(w[q])];
                    term[8 * g + 2 * q + 1][i] = cos[w[q] >> 32];
                }
                const __m256 next = _mm256_add_ps(u, s[g]);
                v[g] = _mm256_sub_ps(next, _mm256_and_ps(_mm256_cmp_ps(next, circle, _CMP_GE_OQ), circle));
            }
        }
        for (int g = 0; g < groups; ++g) _mm256_store_ps(phase + 8 * g, v[g]);
        // Thirty-two columns summed side by side: the ones past the block's end are 0.
        for (int n = 0; n < tide.count; ++n)
            for (int i = width; i < (width + 31) / 32 * 32; ++i) term[n][i] = 0.0f;
        for (int i = 0; i < width; i += 32) {
            __m256d sum[8];
            for (__m256d& x : sum) x = _mm256_setzero_pd();
            for (int n = 0; n < tide.count; ++n) {
                const __m256d a = _mm256_set1_pd(tide.entry[n].amplitude_ft);
                for (int q = 0; q < 8; ++q) {
                    const __m256d x = _mm256_cvtps_pd(_mm_load_ps(&term[n][i + 4 * q]));
                    sum[q] = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_add_pd(sum[q], _mm256_mul_pd(a, x))));
                }
            }
            alignas(32) double sums[32];
            for (int q = 0; q < 8; ++q) _mm256_store_pd(sums + 4 * q, sum[q]);
            for (int k = 0; k < 32 && i + k < width; ++k)
                heights_ft[first + i + k] = static_cast<float>(sums[k]) + tide.mean_level_ft;
        }
    }
}
#endif
}  // namespace
#endif

namespace {

void heights_stepwise(const PreparedTide& tide, int count, float* heights_ft) {
    PreparedTide stepped = tide;
    for (int i = 0; i < count; ++i) heights_ft[i] = tide_height_step(stepped);
}

}  // namespace

bool tide_kernel_available(TideKernel kernel) {
    switch (kernel) {
    case TideKernel::stepwise: return true;
#if QB_TIDE_SSE2
    case TideKernel::sse2: return true;
#endif
#if QB_TIDE_AVX2
    case TideKernel::avx2: __builtin_cpu_init(); return __builtin_cpu_supports("avx2");
#endif
    default: return false;
    }
}

void tide_heights_by(TideKernel kernel, const PreparedTide& tide, int count, float* heights_ft) {
    switch (kernel) {
#if QB_TIDE_SSE2
    case TideKernel::sse2: heights_sse2(tide, count, heights_ft); return;
#endif
#if QB_TIDE_AVX2
    case TideKernel::avx2: heights_avx2(tide, count, heights_ft); return;
#endif
    default: heights_stepwise(tide, count, heights_ft); return;
    }
}

void tide_heights(const PreparedTide& tide, int count, float* heights_ft) {
    static const TideKernel widest = tide_kernel_available(TideKernel::avx2)   ? TideKernel::avx2
                                     : tide_kernel_available(TideKernel::sse2) ? TideKernel::sse2
                                                                               : TideKernel::stepwise;
    tide_heights_by(widest, tide, count, heights_ft);
}

float quarter_wave_cosine(int k) {
    return quarter_wave().cosine[k];
}

float phase_cosine(float phase_circle) {
    return lookup(quarter_wave().cosine, phase_circle);
}

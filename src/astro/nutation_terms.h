#pragma once
// The periodic terms of the nutation in longitude and in obliquity, laid out
// row by row like their source.

// One periodic term of the nutation: coefficient (c0 + c1 T) arcseconds times
// the sine (longitude) or cosine (obliquity) of l L + lp L' + m M + mp M' + n Om.
struct NutationTerm {
    int l, lp, m, mp, node;
    double c0, c1;
};

// Nutation in longitude, sine terms.
//  L  L'  M  M'  Om     coefficient (arcsec)
inline constexpr NutationTerm kNutationLongitudeTerms[13] = {
    {0, 0, 0, 0, 1,   -17.2327, -0.01737},   // Om
    {2, 0, 0, 0, 0,    -1.2729, -0.00013},   // 2L
    {0, 0, 0, 0, 2,     0.2088,  0.0},       // 2Om
    {0, 2, 0, 0, 0,    -0.2037,  0.0},       // 2L'
    {0, 0, 1, 0, 0,     0.1261, -0.00031},   // M
    {0, 0, 0, 1, 0,     0.0675,  0.0},       // M'
    {2, 0, 1, 0, 0,    -0.0497,  0.00012},   // 2L + M      -(0.0497 - 0.00012 T)
    {0, 2, 0, 0, -1,   -0.0342,  0.0},       // 2L' - Om
    {0, 2, 0, 1, 0,    -0.0261,  0.0},       // 2L' + M'
    {2, 0, -1, 0, 0,    0.0214,  0.0},       // 2L - M
    {2, -2, 0, 1, 0,   -0.0149,  0.0},       // 2L - 2L' + M'
    {2, 0, 0, 0, -1,    0.0124,  0.0},       // 2L - Om
    {0, 2, 0, -1, 0,    0.0114,  0.0},       // 2L' - M'
};

// Nutation in obliquity, cosine terms.
//  L  L'  M  M'  Om     coefficient (arcsec)
inline constexpr NutationTerm kNutationObliquityTerms[9] = {
    {0, 0, 0, 0, 1,     9.21,    0.00091},   // Om
    {2, 0, 0, 0, 0,     0.5522, -0.00029},   // 2L
    {0, 0, 0, 0, 2,    -0.0904,  0.0},       // 2Om
    {0, 2, 0, 0, 0,     0.0884,  0.0},       // 2L'
    {2, 0, 1, 0, 0,     0.0216,  0.0},       // 2L + M
    {0, 2, 0, 0, -1,    0.0183,  0.0},       // 2L' - Om
    {0, 2, 0, 1, 0,     0.0113,  0.0},       // 2L' + M'
    {2, 0, -1, 0, 0,   -0.0093,  0.0},       // 2L - M
    {2, 0, 0, 0, -1,   -0.0066,  0.0},       // 2L - Om
};

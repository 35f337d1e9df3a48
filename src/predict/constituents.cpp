#include "predict/constituents.h"

// The speed in circle units per hour as the float nearest to deg/h * 8192 / 360.
static constexpr float circle_speed(double deg_per_hour) {
    return static_cast<float>(deg_per_hour * 8192.0 / 360.0);
}

// L2 is held a little above its converted speed (671.93695); the predictions
// were made with this value.
static constexpr float kL2CircleSpeed = 671.9371948f;

#define ROW(name, speed, node, v0u) {name, speed, circle_speed(speed), node, v0u}

//   #    constituent  speed (deg/h)  node factor x1000  V0+u (0.1 deg)
const Constituent constituents[kConstituentCount] = {
    /*  0 */ ROW("M2",   28.9841042,  1024, 2780),
    /*  1 */ ROW("S2",   30.0,        1000,    0),
    /*  2 */ ROW("N2",   28.4397295,  1024, 3350),
    /*  3 */ ROW("K1",   15.0410686,   937,  180),
    /*  4 */ ROW("M4",   57.9682084,  1048, 1960),
    /*  5 */ ROW("O1",   13.9430356,   897, 2561),
    /*  6 */ ROW("M6",   86.9523127,  1072, 1140),
    /*  7 */ ROW("MK3",  44.0251729,   959, 2960),
    /*  8 */ ROW("S4",   60.0,        1000,    0),
    /*  9 */ ROW("MN4",  57.4238337,  1048, 2529),
    /* 10 */ ROW("NU2",  28.5125831,  1024, 1374),
    /* 11 */ ROW("S6",   90.0,        1000,    0),
    /* 12 */ ROW("MU2",  27.9682084,  1024, 1943),
    /* 13 */ ROW("2N2",  27.8953548,  1024,  319),
    /* 14 */ ROW("OO1",  16.1391017,   689, 3277),
    /* 15 */ ROW("LAM2", 29.4556253,  1024, 2386),
    /* 16 */ ROW("S1",   15.0,        1000, 1800),
    /* 17 */ ROW("M1",   14.4966939,  1285,  791),
    /* 18 */ ROW("J1",   15.5854433,   914, 3249),
    /* 19 */ ROW("MM",    0.5443747,  1081, 3030),
    /* 20 */ ROW("SSA",   0.0821373,  1000, 2008),
    /* 21 */ ROW("SA",    0.0410686,  1000, 2804),
    /* 22 */ ROW("MSF",   1.0158958,  1024,  820),
    /* 23 */ ROW("MF",    1.0980331,   786, 3058),
    /* 24 */ ROW("RHO1", 13.4715145,   897, 1155),
    /* 25 */ ROW("Q1",   13.3986609,   897, 3131),
    /* 26 */ ROW("T2",   29.9589333,  1000,   24),
    /* 27 */ ROW("R2",   30.0410667,  1000, 1776),
    /* 28 */ ROW("2Q1",  12.8542862,   897,  100),
    /* 29 */ ROW("P1",   14.9589314,  1000, 3496),
    /* 30 */ ROW("2SM2", 31.0158958,  1024,  820),
    /* 31 */ ROW("M3",   43.4761563,  1036, 2370),
    /* 32 */ {"L2",      29.5284789, kL2CircleSpeed, 1079, 304},
    /* 33 */ ROW("2MK3", 42.9271398,   982, 1780),
    /* 34 */ ROW("K2",   30.0821373,   841, 2153),
    /* 35 */ ROW("M8",  115.9364166,  1098,  320),
    /* 36 */ ROW("MS4",  58.9841042,  1024, 2780),
};

#undef ROW

// The coastal list: three coastal areas of the Delaware estuary, their 38 tide
// stations and the harmonic tables of their reference stations.
//
// A station with offset 0 and ratio 100 is the one its area's table describes.
// Data correction: the bay-mouth stations (area 0, reference Breakwater Harbor)
// use their own table C. They used to share the Philadelphia table B, whose
// phases put high water at the bay mouth where low water is; the river areas
// keep tables A and B unchanged.
#include "places/tables.h"

// Word order: scale_height, mean_level; 37 amplitudes; 37 epochs (constituent
// order of predict/constituents.cpp).

// Reedy Point.
const HarmonicTable harmonic_table_a = {
    54, 30,
    {2605, 381, 488, 312, 184, 244, 118, 0, 0, 84, 167, 0, 122, 64, 10, 67, 77, 18, 33,
     0, 95, 296, 108, 51, 0, 45, 23, 0, 0, 93, 0, 0, 276, 52, 87, 0, 60},
    {3285, 3590, 3191, 1679, 2119, 1627, 3470, 0, 0, 2069, 3049, 0, 762, 3096, 1731, 3201,
     1418, 1654, 1302, 0, 130, 1186, 1771, 82, 0, 1792, 3592, 0, 0, 1661, 0, 0, 3281, 3413,
     3573, 0, 2484},
};

// Philadelphia, Municipal Pier.
const HarmonicTable harmonic_table_b = {
    62, 33,
    {2706, 310, 430, 346, 362, 254, 159, 44, 0, 140, 158, 0, 120, 85, 10, 77, 60, 18, 20,
     144, 156, 281, 203, 123, 0, 37, 19, 51, 0, 103, 0, 0, 214, 74, 77, 58, 108},
    {502, 851, 337, 2145, 3562, 2035, 2152, 1315, 0, 3439, 288, 0, 1724, 82, 2256, 508,
     1588, 2090, 2201, 635, 619, 1100, 101, 3570, 0, 2330, 853, 198, 0, 2026, 0, 0, 619,
     982, 876, 1632, 441},
};

// Breakwater Harbor.
const HarmonicTable harmonic_table_c = {
    48, 22,
    {2020, 350, 440, 340, 40, 270, 20, 0, 0, 20, 90, 0, 40, 50, 10, 30, 30, 10, 20,
     0, 100, 170, 0, 0, 10, 40, 40, 10, 10, 110, 0, 10, 70, 0, 100, 0, 10},
    {2462, 2668, 2284, 1265, 2565, 1189, 2747, 0, 0, 2507, 2288, 0, 2371, 2171, 1586, 2677,
     581, 1489, 1168, 0, 409, 1403, 0, 0, 1100, 1159, 2407, 1301, 1112, 1243, 0, 2526, 2604,
     0, 2615, 0, 2710},
};

// Name, latitude (DDMM), longitude (DDMM), tide time offset (+-HMM), tide height
// ratio (percent).
static const CoastalPlaceEntry coast_and_west_shore[] = {
    {"Brandywine Shoal Light",  3859, 7507,   12, 121},
    {"Fourteen Foot Bank Lt.",  3903, 7511,   31, 125},
    {"Miah Maull Shoal Light",  3908, 7513,   45, 133},
    {"Elbow of Cross Ledge Lt", 3911, 7516,   58, 135},
    {"Cape Henlopen",           3848, 7505,   -7,  99},
    {"Breakwater Harbor",       3847, 7507,    0, 100},
    {"Roosevelt Inlet",         3849, 7512,    9, 106},
    {"Mispillion River entry",  3857, 7519,   37, 100},
    {"Murderkill River entry",  3904, 7524,   56,  94},
    {"St. Jones River entry",   3904, 7524,  113, 116},
    {"Mahon River entrance",    3911, 7524,  130, 130},
    {"Leipsic River entrance",  3915, 7524,  136, 133},
    {"Leipsic, Leipsic River",  3915, 7531,  343,  84},
};

static const CoastalPlaceEntry del_nj_penn[] = {
    {"Ship John Shoal Light",     3918, 7523, -134, 105},
    {"Woodland Beach",            3920, 7528, -115, 109},
    {"Liston Point",              3925, 7532,  -57, 105},
    {"Taylors br, Blackbird Crk", 3924, 7536,  121,  54},
    {"Reedy Island",              3931, 7534,  -16, 103},
    {"Salem, Salem River",        3935, 7528,   20, 103},
    {"Reedy Point",               3934, 7534,    0, 100},
    {"Del. City Branch Chanl br", 3934, 7535,    5,  84},
};

static const CoastalPlaceEntry delaware_river[] = {
    {"Marcus Hook",               3949, 7525, -111,  91},
    {"Chester",                   3951, 7521,  -50,  92},
    {"Fort Mifflin",              3952, 7513,  -20,  92},
    {"#Schuylkill River ...",        0,    0,    0,   0},
    {".   Girard Point",          3954, 7512,  -15,  92},
    {".   Penrose Ave. Bridge",   3954, 7513,  -24,  89},
    {".   Point Breeze",          3955, 7512,  -11,  95},
    {".   Grays Ferry Bridge",    3957, 7512,   -5,  95},
    {".   Market Street Br.",     3957, 7511,  -17,  84},
    {".   Fairmont Bridge",       3958, 7511,    5,  95},
    {"Phil., S. Broad St.",       3953, 7511,  -16,  95},
    {"Phil., Washington Ave.",    3956, 7508,    6,  95},
    {"Phil., Municipial Pier",    3957, 7508,    0, 100},
    {"Phil., Pier 80,old site",   3958, 7507,   20,  95},
    {"Phil., Bridesburg",         4000, 7504,   36,  95},
    {"Torresdale",                4003, 7459,  109, 100},
    {"Bristol",                   4006, 7451,  154, 105},
};

template <int N>
constexpr int16_t count_of(const CoastalPlaceEntry (&)[N]) { return N; }

// Name, harmonic table, stations, time zone, station count.
const CoastalAreaEntry coastal_areas[] = {
    {"Coast & West Shore", &harmonic_table_c, coast_and_west_shore, 5, count_of(coast_and_west_shore)},
    {"Del., N.J., Penn.",  &harmonic_table_a, del_nj_penn,          5, count_of(del_nj_penn)},
    {"Delaware River",     &harmonic_table_b, delaware_river,       5, count_of(delaware_river)},
};

const int16_t coastal_area_count = 3;

#pragma once
// Shared set-up of the astronomy tests: the default zone rule (TZ unset) and
// the example place 40 16' N, 76 53' W.
#include <gtest/gtest.h>

#include "astro/events.h"
#include "support/zone.h"

class DefaultZone : public DefaultZoneTest {
protected:
    void SetUp() override { set_place(4016, 7653, 5); }
    void set_place(int latitude_ddmm, int longitude_ddmm, int zone) {
        site = {static_cast<int16_t>(latitude_ddmm), static_cast<int16_t>(longitude_ddmm),
                static_cast<int16_t>(zone), pc_clock_rule(date.year)};
    }
    void set_date(int month, int day) {
        date = {1994, static_cast<int16_t>(month - 1), static_cast<int16_t>(day)};
    }
    EventSite site = {};
    CivilDate date = {1994, 0, 1};
};

#pragma once
// Shared set-up of the astronomy tests: the default zone rule (TZ unset) and
// the example place 40 16' N, 76 53' W.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pc/clock.h"
#include "shell/app_state.h"

class DefaultZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        had_tz_ = tz != nullptr;
        if (had_tz_) saved_tz_ = tz;
        unsetenv("TZ");
        clock_init_tz();
        set_place(4016, 7653, 5);
    }
    void TearDown() override {
        if (had_tz_)
            setenv("TZ", saved_tz_.c_str(), 1);
        else
            unsetenv("TZ");
        clock_init_tz();
    }
    static void set_place(int latitude_ddmm, int longitude_ddmm, int zone) {
        app.latitude = static_cast<int16_t>(latitude_ddmm);
        app.longitude = static_cast<int16_t>(longitude_ddmm);
        app.time_zone = static_cast<int16_t>(zone);
    }
    static void set_date(int month, int day) {
        app.month = static_cast<int16_t>(month - 1);
        app.day = static_cast<int16_t>(day);
    }

private:
    bool had_tz_ = false;
    std::string saved_tz_;
};

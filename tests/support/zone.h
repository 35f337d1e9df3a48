#pragma once
// The process's TZ for a while: set (or unset, the program's default rule)
// and read again by the clock, then put back as it was afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "pc/clock.h"

class ScopedZone {
public:
    // `tz` null: TZ unset, the default rule.
    explicit ScopedZone(const char* tz = nullptr) {
        if (const char* old = std::getenv("TZ")) kept_ = old;
        set(tz);
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;
    ~ScopedZone() {
        if (kept_) setenv("TZ", kept_->c_str(), 1);
        else unsetenv("TZ");
        clock_test_reread_tz();
    }
    // Another TZ (null: unset) until the object goes.
    static void set(const char* tz) {
        if (tz) setenv("TZ", tz, 1);
        else unsetenv("TZ");
        clock_test_reread_tz();
    }

private:
    std::optional<std::string> kept_;
};

// A test under the default zone rule (TZ unset).
class DefaultZoneTest : public ::testing::Test {
private:
    ScopedZone zone_;
};

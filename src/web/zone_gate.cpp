#include "web/zone_gate.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "pc/clock.h"

namespace {

constexpr int kMaxRules = 16;

struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    const char* rules[kMaxRules];   // the distinct rule texts met so far
    int rule_count;
    int current;                    // the rule in force
    int running;                    // requests inside
    int waiting[kMaxRules];         // requests waiting, per rule
    int waiting_total;
    bool user_tz;                   // TZ set by the user: one rule for all years
};

Gate gate;

// The index of the rule of `year`, added when new (under the lock).
int rule_of(int year) {
    if (gate.user_tz) return 0;
    const char* text = clock_us_eastern_rule(year);
    for (int i = 0; i < gate.rule_count; ++i)
        if (gate.rules[i] == text) return i;
    gate.rules[gate.rule_count] = text;
    return gate.rule_count++;
}

}  // namespace

void zone_gate_init() {
    std::lock_guard<std::mutex> lock(gate.mutex);
    gate.user_tz = std::getenv("TZ") != nullptr;
    gate.rule_count = 0;
    clock_init_tz_for_year(1994);
    gate.current = rule_of(1994);
    gate.running = 0;
    gate.waiting_total = 0;
    for (int& w : gate.waiting) w = 0;
}

ZoneGuard::ZoneGuard(int year) {
    std::unique_lock<std::mutex> lock(gate.mutex);
    rule = rule_of(year);
    const auto may_enter = [&] {
        if (gate.running == 0) return true;
        return rule == gate.current && gate.waiting_total == gate.waiting[gate.current];
    };
    if (!may_enter()) {
        ++gate.waiting[rule];
        ++gate.waiting_total;
        gate.changed.wait(lock, may_enter);
        --gate.waiting[rule];
        --gate.waiting_total;
    }
    if (rule != gate.current) {
        clock_init_tz_for_year(year);
        gate.current = rule;
        gate.changed.notify_all();   // others of this rule may come in now
    }
    ++gate.running;
}

ZoneGuard::~ZoneGuard() {
    std::lock_guard<std::mutex> lock(gate.mutex);
    if (--gate.running == 0) gate.changed.notify_all();
}

#pragma once
// The clock's time-zone rule is one for the whole process (the US Eastern
// rule of the program year, through TZ), so answers for years of different
// rules take turns: a request enters the gate with its year, waiting while
// requests of another rule are running, and the rule is switched when none
// is. Requests of one rule run together; a rule waiting to come in holds new
// requests of the running rule back, so no year waits for ever.
// A TZ set by the user is the same for every year: the gate then never waits.

// Sets up the gate for the server's environment (call once, before threads).
void zone_gate_init();

// Holds the gate open for the rule of `year` while it lives.
struct ZoneGuard {
    explicit ZoneGuard(int year);
    ~ZoneGuard();
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;
    int rule;
};

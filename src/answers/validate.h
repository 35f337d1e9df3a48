#pragma once
// The checks of a question as a whole, one table of rules (validate.cpp):
// which inputs go together, what each answer needs, and the reading of the
// dates in the year. The first rule broken is the problem.
#include "answers/query.h"

// Where a front end's own rules go among the shared ones (the batch tool's
// checks of its files come before those of the print job).
enum class RulePart {
    all,
    before_front_end,   // the rules up to the front end's own
    after_front_end,    // the rest
};

// Checks the query and completes it: `dates` read from `date_text` in the
// year (unless the front end read them), a position given its tz zone.
// False with the first problem found.
bool validate(Query& query, Problem& problem, RulePart part = RulePart::all);

#pragma once
// What the sections share: the selected place and date put into the system,
// and the system's results computed once, on first use.
#include "astro/events.h"
#include "tools/request.h"

// Puts the request's place and date into app. False with a reason in `error`.
bool resolve_place(const PredictRequest& req, std::string& error);
// The four rows of events for app's place and date (computed on the first call).
const DayEvents* predict_day_events();
// Forgets the results computed so far, for a run over many places.
void predict_forget();
// Date of events row i (0 = the day before the selected date) as "YYYY-MM-DD".
std::string event_row_date(int row);

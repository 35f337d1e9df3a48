#pragma once
// The endpoints of the API: each turns its parameters into a Query and
// answers it with the answers layer (the same bytes as quillby-predict for
// the same question). Any thread may call them.
#include <vector>

#include "web/answer.h"

// /api/search?q=TEXT
Answer search_endpoint(const std::vector<QueryParam>& params);
// /api/predict?...: the tool's JSON.
Answer predict_endpoint(const std::vector<QueryParam>& params);
// /events.csv?...: the tool's events section as CSV.
Answer events_csv_endpoint(const std::vector<QueryParam>& params);
// /chart.png?...: the tool's --png picture.
Answer chart_png_endpoint(const std::vector<QueryParam>& params);
// /print?...&model=M: the tool's --print bytes, as a download.
Answer print_endpoint(const std::vector<QueryParam>& params);
// /tides.csv?...&from=MM-DD&to=MM-DD[&units=ft|m]: the tool's tides section as
// CSV for the dates (at most the year).
Answer tides_csv_endpoint(const std::vector<QueryParam>& params);
// /calendar.ics?...&from=MM-DD&to=MM-DD: the tool's --format ics.
Answer calendar_endpoint(const std::vector<QueryParam>& params);
// /api/nearest-station?place-id=R,A,P|place=NAME|at=LAT,LON: the tool's
// --nearest-station JSON.
Answer nearest_station_endpoint(const std::vector<QueryParam>& params);
// /api/printers: the printer models, index and name.
Answer printers_endpoint(const std::vector<QueryParam>& params);

// Most results of a search.
constexpr size_t kMaxSearchResults = 20;
// Longest search text.
constexpr size_t kMaxSearchBytes = 64;

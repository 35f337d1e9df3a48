#pragma once
// The sections of every place of the database, for every date of a query.
#include <cstddef>

#include "answers/query.h"
#include "answers/sink.h"

// Told how far a run has come: the rows of `done` of `total` places and
// dates (a place on a date is one) written. Called on the writing thread,
// after each chunk of places.
struct AllPlacesProgress {
    virtual void on_progress(size_t done, size_t total) = 0;
    virtual ~AllPlacesProgress() = default;
};

// Writes the query's one section for every place of the database and every
// date: the CSV header once, prefixed by the place columns (region, area,
// place index, area name, place name), then the rows of each place in table
// order, date by date. Places are computed on `jobs` threads (0: one per
// core); the output is the same for any number. Each chunk of places goes to
// the sink as soon as it is its turn, so memory does not grow with the
// number of dates. False when the output could not be written.
bool write_all_places(OutputSink& sink, const Query& query, int jobs, AllPlacesProgress* progress = nullptr);

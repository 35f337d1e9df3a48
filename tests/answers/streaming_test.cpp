// Answers go out date by date (and chunk by chunk of places), in the order
// of the whole output, and a failed write stops the writing at once.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "answers/all_places.h"
#include "answers/place_output.h"
#include "answers/sink.h"
#include "answers/validate.h"
#include "answers/values.h"
#include "places/current.h"

namespace {

// A sink that records each piece handed on and fails at flush `fail_at`
// (0: never), as a closed pipe would.
struct Recording {
    static std::vector<std::string> pieces;
    static size_t fail_at;
    static bool flush(OutputSink& sink) {
        pieces.push_back(sink.text);
        sink.text.clear();
        if (pieces.size() == fail_at) {
            sink.failed = true;
            sink.error = EPIPE;
            return false;
        }
        return true;
    }
    static OutputSink sink(size_t fail) {
        pieces.clear();
        fail_at = fail;
        OutputSink s = sink_to_string();
        s.flush = flush;
        return s;
    }
};
std::vector<std::string> Recording::pieces;
size_t Recording::fail_at = 0;

// The query of a position (or every place, at = nullptr), dates, format and sections.
Query query(const char* at, const char* dates, const char* format, const char* what) {
    Query q;
    Problem problem;
    if (at) {
        EXPECT_TRUE(read_at(q, at, problem)) << problem.text;
    } else {
        q.all_places = true;
    }
    EXPECT_TRUE(read_date(q, dates, problem));
    EXPECT_TRUE(read_format(q, format, problem));
    if (what) {
        EXPECT_TRUE(read_sections(q, what, problem));
    }
    EXPECT_TRUE(validate(q, problem)) << problem.text;
    return q;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& p : pieces) all += p;
    return all;
}

TEST(Streaming, OnePlaceGoesOutDateByDateAndStopsAtTheFirstFailedWrite) {
    database_places();
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const Query req = query("4016,7653", "03-01..03-10", format, "events,labels,activity");
        OutputSink whole = sink_to_string();
        ASSERT_TRUE(write_sections(req, whole));

        OutputSink sink = Recording::sink(0);
        ASSERT_TRUE(write_sections(req, sink));
        EXPECT_GE(Recording::pieces.size(), 10u) << "a piece for each date at least";
        EXPECT_LT(Recording::pieces[0].size(), whole.text.size() / 5) << "the first date alone";
        EXPECT_TRUE(joined(Recording::pieces) == whole.text) << "the same output, in order";

        OutputSink failing = Recording::sink(2);
        EXPECT_FALSE(write_sections(req, failing));
        EXPECT_EQ(Recording::pieces.size(), 2u) << "nothing is tried after the failed write";
        EXPECT_EQ(failing.error, EPIPE);
    }
}

TEST(Streaming, AllPlacesGoOutChunkByChunkAndStopAtTheFirstFailedWrite) {
    database_places();
    const Query req = query(nullptr, "06-21..06-22", "csv", nullptr);
    OutputSink sink = Recording::sink(0);
    ASSERT_TRUE(write_all_places(sink, req, 4));
    const size_t pieces = Recording::pieces.size();
    EXPECT_GT(pieces, 100u);
    const std::string all = joined(Recording::pieces);
    EXPECT_EQ(all.rfind("region,area,place,", 0), 0u);

    OutputSink failing = Recording::sink(3);
    EXPECT_FALSE(write_all_places(failing, req, 4));   // returns: every worker stopped
    EXPECT_EQ(Recording::pieces.size(), 3u);
    EXPECT_EQ(all.rfind(joined(Recording::pieces), 0), 0u) << "what went out is the output's beginning";
}

}  // namespace

// The page asks for a date's chart and its sections at once: both answers
// come from one drawing, and the sections are the bytes they are without it.
#include <gtest/gtest.h>

#include <thread>

#include "answers/place_output.h"
#include "pc/clock.h"
#include "places/current.h"
#include "web/drawn_charts.h"
#include "web/endpoints.h"
#include "web/query.h"

namespace {

TEST(DrawnCharts, TheChartAndItsSectionsAreDrawnOnce) {
    clock_read_tz();
    database_places();   // as the server does before its threads
    const struct {
        std::vector<QueryParam> place;
        const char* what;
    } cases[] = {
        {{{"station", "Reedy Point"}, {"date", "06-21"}}, "events,labels,activity,periods,tide"},
        {{{"at", "4016,7653"}, {"date", "03-08"}, {"year", "2026"}, {"kind", "1"}}, "events,labels,activity,periods,species"},
        {{{"station-id", "190"}, {"date", "11-01"}, {"year", "2026"}, {"tide", "off"}}, "labels,activity_raw,species"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QueryParam> sections = c.place;
        sections.push_back({"what", c.what});
        const size_t before = drawn_chart_count();
        Answer json, png;
        std::thread chart([&] { png = chart_png_endpoint(c.place); });
        json = predict_endpoint(sections);
        chart.join();
        ASSERT_EQ(json.status, 200) << json.body;
        ASSERT_EQ(png.status, 200) << png.body;
        EXPECT_EQ(drawn_chart_count(), before + 1);
        EXPECT_EQ(png.body.compare(1, 3, "PNG"), 0);

        Query query;
        Problem problem;
        ASSERT_TRUE(query_from_params(sections, QueryUse::sections, query, problem)) << problem.text;
        EXPECT_TRUE(json.body == sections_text(query)) << "the drawn chart's prediction gives the same bytes";
    }
}

}  // namespace

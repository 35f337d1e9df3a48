// quillby-web's answers to what is not a plain good request: hostile and bad
// requests each get their 4xx and the server goes on serving; conditional
// requests get 304; every answer carries the security headers.
#include <fstream>
#include <thread>

#include "support/web_server.h"
#include "web/page_files.h"
#include "web/routes.h"

#include <zlib.h>

namespace {

using Requests = WebTest;

// The target goes into the request exactly as given, so a case can send dot segments or broken
// escapes that an HTTP client library might tidy up first. Connection: close lets a reader take
// the end of the connection as the end of the answer.
std::string request_line(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
}

TEST_F(Requests, HostileRequestsGetTheir4xxAndTheServerGoesOn) {
    // 10000 times 4 bytes is 40,000 bytes, too long for a request line, so this one is refused
    // with 414 before its parameters matter.
    std::string many_params = "/api/predict?";
    for (int i = 0; i < 10000; ++i) many_params += "a=1&";
    // The same number of parameters in half the bytes, about 20,000. The line is now accepted, so
    // the request gets as far as the limit on the number of parameters and its 400. Lengthening
    // the filler would turn this into the 414 case again.
    std::string many_short_params = "/api/predict?";
    for (int i = 0; i < 10000; ++i) many_short_params += "a&";
    std::string many_headers = "GET /api/printers HTTP/1.1\r\nHost: localhost\r\n";
    // Each header is only 15 to 18 bytes, but together they come to about 53,000. This tests many
    // small headers, where the X-Big case below sends a single large one; both end in 431.
    for (int i = 0; i < 3000; ++i) many_headers += "X-Filler-" + std::to_string(i) + ": 1\r\n";
    many_headers += "\r\n";
    struct Case {
        std::string request;
        int status;
        // It is searched for in the raw JSON, where a quote inside the message is escaped. That is
        // why the cases spell one as three backslashes and a quote: the body holds a backslash and
        // a quote. Null skips the checks of the body, as for the 414 and 431 answers.
        const char* says;   // in the JSON error, or null
        // A case that leaves this out doesn't claim that the error has no such field; it is simply
        // not checked.
        const char* parameter = nullptr;   // the error's "parameter", if it has one
    };
    // The UTF-8 cases are malformed in different ways: C0 AF is an overlong form of a slash, FF
    // and FE occur in no UTF-8 text, and ED A0 80 would encode a surrogate. Several ranges are
    // tried one step outside: year 2101 where 2100 is the last, latitude -8960 against -8959, zone
    // 13 against 12 and -15 against -14. Others combine parameters that are each good alone, such
    // as zone with tz, or tz with a station, which must be refused and not settled by picking one.
    const Case cases[] = {
        {request_line("/../../etc/passwd"), 404, "no page"},
        {request_line("/%2e%2e/%2e%2e/etc/passwd"), 404, "no page"},
        {request_line("/index.html%00.png"), 400, "NUL"},
        {request_line("/api/predict?place-id=7,4,6&date=06-21%00"), 400, "NUL"},
        {request_line("/api/search?q=%C0%AF"), 400, "UTF-8"},
        {request_line("/api/search?q=%FF%FE"), 400, "UTF-8"},
        {request_line("/api/predict?station=%ED%A0%80"), 400, "UTF-8"},
        {request_line("/api/predict?" + std::string(40000, 'x')), 414, nullptr},
        {"GET /api/printers HTTP/1.1\r\nHost: localhost\r\nX-Big: " + std::string(40000, 'y') + "\r\n\r\n", 431, nullptr},
        {many_headers, 431, nullptr},
        {request_line(many_params), 414, nullptr},
        {request_line(many_short_params), 400, "too many parameters"},
        {request_line("/api/predict?place-id=7,4,6&date=06-21&colour=red"), 400, "no parameter \\\"colour\\\""},
        {request_line("/api/predict?place-id=7,4,6&date=06-21&png=/tmp/x.png"), 400, "no parameter \\\"png\\\""},
        {request_line("/api/predict?place-id=7,4,6&date=06-21&model=0"), 400, "no parameter \\\"model\\\""},
        {request_line("/api/predict?place-id=7,4,6&date=06-21&date=06-22"), 400, "given twice"},
        {request_line("/api/predict?place-id=7,4,6&date=02-30"), 400, "February has 28 days"},
        {request_line("/api/predict?place-id=7,4,6&date=6-21"), 400, "date: wants MM-DD", "date"},
        {request_line("/api/predict?place-id=7,4,6&date=02-29&year=1994"), 400, "not a leap year"},
        {request_line("/api/predict?place-id=7,4,6&date=01-01..12-31"), 400, "at most 31"},
        {request_line("/api/predict?place-id=7,4,6&date=06-21&year=2101"), 400, "year: wants a year of 1900..2100", "year"},
        {request_line("/api/predict?place-id=7,4,6&date=06-21&year=-1994"), 400, "year: "},
        {request_line("/chart.png?place-id=7,4,6&date=06-21&kind=3"), 400, "kind: wants 0, 1 or 2", "kind"},
        {request_line("/chart.png?place-id=7,4,6&date=06-21..06-22"), 400, "one date"},
        {request_line("/chart.png?station=Reedy%20Point&date=06-21&tide=maybe"), 400, "tide: wants on or off", "tide"},
        {request_line("/api/predict?place-id=99,0,0&date=06-21"), 400,
         "place-id: wants R,A,P, the region, area and place index of a place as /api/search prints them", "place-id"},
        {request_line("/api/predict?place=Nowhere%20At%20All&date=06-21"), 400, "place: no place named", "place"},
        {request_line("/api/predict?at=9100,7653&date=06-21"), 400, "at: latitude", "at"},
        {request_line("/api/predict?at=9000,7653&date=06-21"), 400, "within -8959..8959"},
        {request_line("/api/predict?at=-8960,7653&date=06-21"), 400, "at: latitude"},
        {request_line("/api/predict?at=4016,7653&zone=13&date=06-21"), 400, "not within -14..12 hours west"},
        {request_line("/api/predict?at=4016,7653&zone=-15&date=06-21"), 400, "zone: time zone", "zone"},
        {request_line("/api/predict?zone=5&date=06-21"), 400, "zone: goes with at", "zone"},
        {request_line("/api/predict?at=4016,7653&tz=America/Nowhere&date=06-21"), 400,
         "tz: no time zone \\\"America/Nowhere\\\" in this machine's zone database", "tz"},
        {request_line("/chart.png?at=4016,7653&tz=..%2F..%2Fetc%2Fpasswd&date=06-21"), 400, "tz: no time zone"},
        {request_line("/api/nearest-station?at=4016,7653&tz=Mars%2FOlympus"), 400, "tz: no time zone"},
        {request_line("/api/predict?at=4016,7653&zone=5&tz=America/New_York&date=06-21"), 400,
         "give the zone of at once"},
        {request_line("/api/nearest-station?at=4016,7653&zone=5&tz=America/New_York"), 400,
         "give the zone of at once"},
        {request_line("/events.csv?station=Reedy%20Point&tz=UTC&date=06-21"), 400, "tz: gives the time zone of at", "tz"},
        {request_line("/api/nearest-station?place-id=7,4,6&tz=UTC"), 400, "tz: gives the time zone of at", "tz"},
        {request_line("/api/predict?at=4016,7653&tz=UTC&tz=UTC&date=06-21"), 400, "given twice"},
        {request_line("/api/predict?date=06-21"), 400, "no place given"},
        {request_line("/print?place-id=7,4,6&date=06-21"), 400, "model names the printer"},
        {request_line("/calendar.ics?place-id=7,4,6&from=06-01"), 400, "from=MM-DD and to=MM-DD"},
        {request_line("/calendar.ics?place-id=7,4,6&from=12-01&to=01-31"), 400, "to: \\\"01-31\\\" comes before from \\\"12-01\\\"", "to"},
        {request_line("/calendar.ics?place-id=7,4,6&date=06-21"), 400, "no parameter \\\"date\\\""},
        {request_line("/calendar.ics?place-id=7,4,6&from=06-01&to=06-30&what=events"), 400, "no parameter \\\"what\\\""},
        {request_line("/calendar.ics?place-id=7,4,6&from=06-01&to=06-31"), 400, "to: \\\"06-31\\\": June has 30 days", "to"},
        {request_line("/print?place-id=7,4,6&date=06-21&model=124"), 400, "model: no printer model 124", "model"},
        {request_line("/api/search?q=" + std::string(200, 'a')), 400, "longer than"},
        {request_line("/api/search"), 400, "q wants"},
        {request_line("/api/predict?station-id=0&date=06-21"), 400, "station-id: wants a station id such as", "station-id"},
        {request_line("/chart.png?station-id=3571&date=06-21"), 400, "station-id: wants"},
        {request_line("/print?station-id=12a&date=06-21&model=0"), 400, "station-id: wants"},
        {request_line("/api/predict?station-id=190&station=Reedy%20Point&date=06-21"), 400, "not both"},
        {request_line("/api/predict?station-id=190&at=4016,7653&date=06-21"), 400, "give one place: at or station, not both", "at"},
        {request_line("/api/nearest-station"), 400, "/api/nearest-station: needs a place (at, place or place-id)"},
        {request_line("/api/nearest-station?station-id=190"), 400, "no parameter \\\"station-id\\\""},
        {request_line("/api/nearest-station?place-id=7,4,6&date=06-21"), 400, "no parameter \\\"date\\\""},
        {request_line("/api/nearest-station?place-id=99,0,0"), 400, "place-id: wants", "place-id"},
        {request_line("/api/predict?town=nowhere-xx&date=06-21"), 400, "town: wants a town's GeoNames id or its slug", "town"},
        {request_line("/api/predict?town=miami-florida-us&place-id=7,4,6&date=06-21"), 400,
         "give one place: town or place-id, not both"},
        {request_line("/api/search?q=Lancaster%2C%20Narnia"), 404, "no region or country is called \\\"Narnia\\\"", "q"},
        {"POST /api/predict HTTP/1.1\r\nHost: localhost\r\nContent-Length: 3\r\nConnection: close\r\n\r\na=1", 405, "POST"},
        {"DELETE / HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", 405, "DELETE"},
    };
    for (const Case& c : cases) {
        // Cut to 100 characters, since some of these requests run to 40,000 bytes and more.
        SCOPED_TRACE(c.request.substr(0, 100));
        std::string answer;
        EXPECT_EQ(raw_status(port(), c.request, &answer), c.status) << answer.substr(0, 300);
        if (c.says) {
            // The first empty line ends the headers. The searches below start from here, so a text
            // that happens to stand in a header can't satisfy them.
            const size_t body = answer.find("\r\n\r\n");
            ASSERT_NE(body, std::string::npos);
            // 4 skips the empty line's own bytes, and 11 is the length of the expected opening,
            // from the brace to the quote that begins the message. The error must therefore be the
            // first member of the object.
            EXPECT_EQ(answer.compare(body + 4, 11, "{\"error\": \""), 0) << answer.substr(body);
            EXPECT_NE(answer.find(c.says, body), std::string::npos) << answer.substr(body);
            // The closing brace is part of the text looked for, so the parameter has to be the
            // last member of the object as well as have the right name.
            const std::string parameter = c.parameter ? std::string("\"parameter\": \"") + c.parameter + "\"}" : "";
            if (c.parameter) {
                EXPECT_NE(answer.find(parameter, body), std::string::npos) << answer.substr(body);
            }
        }
        // Asked after each case and not once at the end, so a request that brings the server down
        // is named by the trace.
        EXPECT_EQ(get("/api/printers").status, 200) << "the server still serves";
    }
}

// Towns: found by the search with their slug and parameter, and charted by it.
TEST_F(Requests, TownsAreFoundAndChartedByTheirSlug) {
    const HttpReply found = get("/api/search?q=Miami%20FL");
    ASSERT_EQ(found.status, 200);
    // The text ends after the name, so the members that follow it in the entry may change without
    // breaking this test.
    EXPECT_NE(found.body.find("{\"id\": \"miami-florida-us\", \"param\": \"town\", \"kind\": \"town\", \"name\": \"Miami\""),
              std::string::npos)
        << found.body;
    const HttpReply predict = get("/api/predict?town=miami-florida-us&date=06-21");
    ASSERT_EQ(predict.status, 200) << predict.body;
    // The zone comes from the town itself, as the request gives none.
    EXPECT_NE(predict.body.find("\"zone\": \"America/New_York\", \"town_id\": 4164138"), std::string::npos);
    const HttpReply chart = get("/chart.png?town=london-ontario-ca&date=06-21");
    EXPECT_EQ(chart.status, 200);
    EXPECT_EQ(chart.header("content-type"), "image/png");
    const HttpReply near = get("/api/nearest-station?town=miami-florida-us");
    EXPECT_NE(near.body.find("\"name\": \"Miami River MRMS\""), std::string::npos) << near.body;
    const HttpReply none = get("/api/nearest-station?town=denver-colorado-us");
    // When no station lies within the 100 km the answer is still a success: station is null, and
    // the distance of the nearest one is told all the same. The compared text stops after the
    // first decimal, so further digits and members are left open.
    EXPECT_EQ(none.body.rfind("{\"station\": null, \"within_km\": 100.0, \"nearest_km\": 1215.5", 0), 0u) << none.body;
    // A town of the place database is that place.
    EXPECT_EQ(get("/api/predict?town=lancaster-pennsylvania-us&date=06-21").body,
              get("/api/predict?place-id=11,4,1&date=06-21").body);
}

TEST_F(Requests, AConditionalRequestGets304WithTheSameTag) {
    // One target of each kind: a picture, a JSON answer, the page and a search, since each must
    // carry a tag.
    for (const std::string target : {"/chart.png?station=Reedy%20Point&date=06-21", "/api/predict?place-id=7,4,6&date=06-21",
                                     "/", "/api/search?q=Erie"}) {
        SCOPED_TRACE(target);
        const HttpReply first = get(target);
        ASSERT_EQ(first.status, 200);
        const std::string tag = first.header("etag");
        // A strong tag begins with the quote itself; a weak one would begin with W/.
        EXPECT_EQ(tag.front(), '"');
        EXPECT_NE(first.header("cache-control"), "");
        const HttpReply again = get(target, {"If-None-Match: " + tag});
        EXPECT_EQ(again.status, 304);
        // The 304 repeats the tag, so the client can go on using it for its stored copy.
        EXPECT_EQ(again.header("etag"), tag);
        EXPECT_EQ(again.body, "");
        // If-None-Match is compared weakly, so the W/ before a tag is ignored, and one match
        // anywhere in the list is enough.
        EXPECT_EQ(get(target, {"If-None-Match: \"0\", W/" + tag}).status, 304) << "a list, a weak tag";
        // A tag that doesn't match must bring the full answer; a server that sent 304 to any
        // conditional request would pass the checks above.
        EXPECT_EQ(get(target, {"If-None-Match: \"0000000000000000\""}).status, 200);
    }
    // A tag that was the same for every answer would also pass the loop above, so two dates must
    // have different ones. The at call throws if the header is absent, so two absent tags can't be
    // compared as empty strings.
    EXPECT_NE(get("/api/predict?place-id=7,4,6&date=06-21").headers.at("etag"),
              get("/api/predict?place-id=7,4,6&date=06-22").headers.at("etag"));
}

// The bytes of a gzip member (empty where they are none).
std::string gunzip(const std::string& packed) {
    // The zeroed struct matters: null allocator fields tell zlib to use its own defaults.
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib accept only the gzip wrapper. Bare
    // deflate or zlib data therefore fails, as it should for an answer labelled gzip.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "";
    std::string out;
    char chunk[65536];
    // The cast is needed because next_in may be declared without const; inflate only reads from
    // it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int r = Z_OK;
    // Each round gives inflate the whole chunk again and goes on while it returns Z_OK. Truncated
    // data can't loop for ever: when no more progress is possible inflate returns Z_BUF_ERROR,
    // which ends the loop.
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        r = inflate(&z, Z_NO_FLUSH);
        // avail_out is the room left over, so the difference is what this round wrote; the last
        // round seldom fills the chunk.
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    inflateEnd(&z);
    // Z_STREAM_END comes only after the checksum and length at the end of the member have matched.
    // Damaged or cut-off data gives an empty string and never the part unpacked so far.
    return r == Z_STREAM_END ? out : "";
}

// Calls the header's parser directly and needs no running server, hence TEST and not TEST_F.
TEST(AcceptEncoding, GzipWhenNamedOrStarAndNotRefused) {
    // The coding's name is matched in any case and spaces around the semicolon are allowed. An
    // entry for gzip outweighs the star, so \"*, gzip;q=0\" is a refusal although the star comes
    // first. Any weight above 0 accepts, down to 0.001, and an empty header means no compression.
    const struct {
        const char* header;
        bool gzip;
    } cases[] = {
        {"gzip", true}, {"gzip, deflate, br", true}, {"br;q=1.0, GZIP;q=0.5", true}, {"*", true},
        {"x-gzip", true}, {"identity", false}, {"", false}, {"br", false}, {"gzip;q=0", false},
        {"*, gzip;q=0", false}, {"*;q=0", false}, {"deflate, gzip ; q=0.001", true},
    };
    for (const auto& c : cases) EXPECT_EQ(accepts_gzip(c.header), c.gzip) << c.header;
}

TEST_F(Requests, ThePagesFilesComeCompressedAndUnderTheirBuildsNameForAYear) {
    const HttpReply page = get("/");
    const std::string build = page_build;
    EXPECT_EQ(build.size(), 12u);
    EXPECT_NE(page.body.find("/b/" + build + "/app.js"), std::string::npos) << "the page names its build's files";
    // The placeholder must have been replaced throughout the page, as a single one left over would
    // be a broken address.
    EXPECT_EQ(page.body.find("@BUILD@"), std::string::npos);
    for (const std::string file : {"/app.js", "/style.css", "/index.html"}) {
        SCOPED_TRACE(file);
        const HttpReply plain = get(file);
        ASSERT_EQ(plain.status, 200);
        EXPECT_EQ(plain.header("content-encoding"), "");
        // Sent with the uncompressed form too: a cache that stored this one must know not to give
        // it to every client regardless of what it accepts.
        EXPECT_EQ(plain.header("vary"), "Accept-Encoding");
        // no-cache allows storing but asks for a check before each use. The plain address needs
        // that because its content can change with the next build, while an address with the build
        // in it can be kept without asking.
        EXPECT_EQ(plain.header("cache-control"), "no-cache");
        const HttpReply packed = get(file, {"Accept-Encoding: gzip, br"});
        EXPECT_EQ(packed.header("content-encoding"), "gzip");
        EXPECT_LT(packed.body.size(), plain.body.size() / 2);
        // The body is compared after unpacking here, so the get helper must hand it over still
        // compressed, as it came.
        EXPECT_EQ(gunzip(packed.body), plain.body);
        EXPECT_NE(packed.header("etag"), plain.header("etag")) << "each form its own tag";
        EXPECT_EQ(get(file, {"Accept-Encoding: gzip", "If-None-Match: " + packed.header("etag")}).status, 304);
        // Without Accept-Encoding the client is due the plain form, so the tag of the compressed
        // one doesn't match and the whole file is sent. A 304 here would confirm a copy the client
        // can't use.
        EXPECT_EQ(get(file, {"If-None-Match: " + packed.header("etag")}).status, 200);
        // The page is what names the build, so it is tested by its plain address only.
        if (file == "/index.html") continue;
        const HttpReply built = get("/b/" + build + file, {"Accept-Encoding: gzip"});
        EXPECT_EQ(built.status, 200);
        // 31536000 seconds are 365 days. Keeping a file that long is right only because a changed
        // file comes under another build name.
        EXPECT_EQ(built.header("cache-control"), "public, max-age=31536000, immutable");
        EXPECT_EQ(gunzip(built.body), plain.body);
    }
    EXPECT_EQ(get("/b/000000000000/app.js").status, 404) << "another build's name";
    EXPECT_EQ(get("/b/" + build + "/sw.js").status, 404) << "the worker keeps its one address";
    // An answer of the API: the same bytes, compressed for a client that takes it.
    const std::string predict = "/api/predict?place-id=7,4,6&date=06-21&what=labels";
    const HttpReply plain = get(predict);
    const HttpReply packed = get(predict, {"Accept-Encoding: gzip"});
    EXPECT_EQ(plain.header("content-encoding"), "");
    EXPECT_EQ(packed.header("content-encoding"), "gzip");
    EXPECT_EQ(gunzip(packed.body), plain.body);
    EXPECT_EQ(get("/chart.png?place-id=7,4,6&date=06-21", {"Accept-Encoding: gzip"}).header("content-encoding"), "")
        << "a picture is compressed already";
}

TEST_F(Requests, AnAnswerUnderTheProgramsBuildIsTheSameAnswerKeptAYear) {
    const std::string build = program_build_of(port());
    ASSERT_EQ(build.size(), 12u) << build;
    EXPECT_EQ(build.find_first_not_of("0123456789abcdef"), std::string::npos) << build;
    std::string other = build;
    // Alters the first digit so that the name is certain to differ but keeps its length and its
    // hex digits: 3f... becomes 0f..., and 0f... becomes 1f.... It is thus refused as another
    // build's name and not as a malformed one.
    other[0] = build[0] == '0' ? '1' : '0';
    const std::string day = "public, max-age=86400", year = "public, max-age=31536000, immutable";
    for (const std::string target : {"/chart.png?station=Reedy%20Point&date=06-21",
                                     "/api/predict?place-id=7,4,6&date=06-21&what=labels,activity"}) {
        // Both forms are tried, since the headers and tag under the build name must match the
        // plain address in each.
        for (const bool gzip : {false, true}) {
            SCOPED_TRACE(target + (gzip ? " gzip" : ""));
            std::vector<std::string> headers;
            if (gzip) headers.push_back("Accept-Encoding: gzip");
            const HttpReply plain = get(target, headers);
            ASSERT_EQ(plain.status, 200);
            EXPECT_EQ(plain.header("cache-control"), day);
            const HttpReply named = get("/v/" + build + target, headers);
            EXPECT_EQ(named.status, 200);
            EXPECT_EQ(named.header("cache-control"), year);
            EXPECT_EQ(named.body, plain.body);
            EXPECT_EQ(named.header("etag"), plain.header("etag"));
            EXPECT_EQ(named.header("content-encoding"), plain.header("content-encoding"));
            // The tag was got from the plain address and is sent to the named one, so the two must
            // share their tags for this to give 304.
            headers.push_back("If-None-Match: " + plain.header("etag"));
            const HttpReply again = get("/v/" + build + target, headers);
            EXPECT_EQ(again.status, 304);
            // A cache takes over the headers of a 304 for its stored copy, so the answer must
            // repeat the year; with the day it would shorten the time the copy is kept.
            EXPECT_EQ(again.header("cache-control"), year);
            // The conditional header has to go before the next request, which would otherwise get
            // an empty 304 in place of the body compared below.
            headers.pop_back();
            // Another build's name (a page of that build still open): the plain answer, kept a day.
            const HttpReply older = get("/v/" + other + target, headers);
            EXPECT_EQ(older.status, 200);
            EXPECT_EQ(older.header("cache-control"), day);
            EXPECT_EQ(older.body, plain.body);
        }
    }
    EXPECT_EQ(get("/v/" + build + "/api/predict?place-id=7,4,6&date=06-21&what=labels", {"Accept-Encoding: gzip"})
                  .header("content-encoding"),
              "gzip");
    // Only the API's paths have the name, and a refusal is kept nowhere.
    const struct {
        std::string target;
        long status;
    } refused[] = {
        {"/v/" + build + "/", 404},
        {"/v/" + build + "/index.html", 404},
        {"/v/" + build + "/b/" + std::string(page_build) + "/app.js", 404},
        {"/v//chart.png?place-id=7,4,6&date=06-21", 404},
        {"/v/" + build + "/api/predict?place-id=7,4,6", 400},
        {"/v/" + other + "/api/predict?place-id=7,4,6&date=13-01", 400},
    };
    // The first three have the right build but paths outside the API, and the fourth has an empty
    // build name. The last two do reach the API and fail on their parameters, one with the current
    // build and one with another, which shows that the long lifetime isn't put on an answer before
    // it is known to be good.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.target);
        const HttpReply reply = get(r.target);
        EXPECT_EQ(reply.status, r.status);
        EXPECT_EQ(reply.header("cache-control"), "no-store");
    }
}

TEST_F(Requests, EveryAnswerCarriesTheSecurityHeaders) {
    struct Case {
        const char* target;
        long status;
        const char* type;
    };
    // Covers each type of content as well as both kinds of refusal, since an answer made on a
    // separate path, such as an error, could easily lack the headers.
    const Case cases[] = {
        {"/", 200, "text/html; charset=utf-8"},
        {"/?place-id=5,2,7&date=06-21&year=2026", 200, "text/html; charset=utf-8"},
        {"/api/printers", 200, "application/json"},
        {"/events.csv?place-id=7,4,6&date=06-21", 200, "text/csv; charset=utf-8"},
        {"/chart.png?place-id=7,4,6&date=06-21", 200, "image/png"},
        {"/print?place-id=7,4,6&date=06-21&model=0", 200, "application/octet-stream"},
        {"/calendar.ics?place-id=7,4,6&from=06-21&to=06-21", 200, "text/calendar; charset=utf-8"},
        {"/api/predict?date=99", 400, "application/json"},
        {"/nothing/here", 404, "application/json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const HttpReply r = get(c.target);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.header("content-type"), c.type);
        EXPECT_EQ(r.header("content-security-policy"), "default-src 'self'; frame-ancestors 'none'");
        EXPECT_EQ(r.header("x-content-type-options"), "nosniff");
        // A stored refusal could outlast its cause, so none may be kept.
        if (c.status != 200) {
            EXPECT_EQ(r.header("cache-control"), "no-store");
        }
    }
    // The print job is named for the place, the date and the model.
    const struct {
        const char* target;
        const char* file;
    } prints[] = {
        {"/print?place-id=7,4,6&date=06-21&model=0", "Harrisburg-1994-06-21-AMT-Office-Printer.prn"},
        {"/print?station-id=noaa/8413320&date=12-31&year=2026&model=HP%20LaserJet", "Bar-Harbor-2026-12-31-HP-LaserJet.prn"},
        {"/print?at=4016,-7653&date=01-02&model=0", "position-4016N-07653E-1994-01-02-AMT-Office-Printer.prn"},
    };
    // Without a year the name has 1994, and with one the year asked for. Longitude counts west as
    // positive, so -7653 becomes 07653E, padded to five digits. The model is named in full whether
    // it was given by number or by name, and its spaces become hyphens, so no name here needs
    // escaping inside the quotes.
    for (const auto& p : prints) {
        SCOPED_TRACE(p.target);
        EXPECT_EQ(get(p.target).header("content-disposition"), std::string("attachment; filename=\"") + p.file + "\"");
    }
}

}  // namespace

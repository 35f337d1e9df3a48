// A bounded run of random requests against quillby-web on loopback: every
// answer is one the server gives on purpose, it never stops serving, and its
// memory after the run is what it was before (within a few MiB; the answer
// cache is off so that nothing is meant to stay).
#include <chrono>
#include <random>

#include "support/web_server.h"

namespace {

// Sent before the first memory reading, so that what the server allocates once, on first use,
// isn't counted as growth.
constexpr int kWarmUpRequests = 300;
constexpr int kRequests = 5000;
// Ends the loop early on a slow machine; the test then still wants 500 requests beyond the
// warm-up.
constexpr auto kTimeLimit = std::chrono::seconds(90);
constexpr long kMostGrowthKib = 6 * 1024;

// Every draw comes from the one generator, so a seed gives the same run of requests again with the
// same standard library.
struct Fuzzer {
    std::mt19937 random;
    explicit Fuzzer(unsigned seed) : random(seed) {}

    // A number from 0 to n - 1. n must be at least 1, as 0 would wrap round to the largest size_t.
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }

    // Each entry is equally likely, so one that is listed twice comes twice as often:
    // "/api/predict" is 2 of the 15 paths in target().
    template <size_t N>
    std::string pick(const char* const (&list)[N]) {
        return list[below(N)];
    }

    // From 0 to `most` bytes, both included, of any value, NUL and line ends among them.
    std::string random_bytes(size_t most) {
        std::string text;
        for (size_t i = below(most + 1); i > 0; --i) text += static_cast<char>(below(256));
        return text;
    }

    std::string value() {
        static const char* const values[] = {
            "7,4,6", "21,1,6", "0,0,0", "99,99,99", "-1,0,0", "Harrisburg", "Reedy Point", "Erie", "Five Points",
            "4016,7653", "-3157,-11551", "6600,0", "4016,7653,5", "5", "-8", "15", "06-21", "02-29", "12-31",
            "01-01..01-31", "01-01..12-31", "13-01", "1994", "2026", "1899", "2101", "0", "1", "2", "3", "on",
            "off", "events", "events,labels,tide,activity_raw,activity,species", "events,events", "FX-80", "123",
            "124", "HP", "", ",,", "..", "%", "\xC3\xA9", "\xF0\x9F\x8E\xA3", "Europe/Berlin", "UTC",
            "America/../../etc/passwd", "Etc/GMT+5"};
        // One value in five is random bytes, one in five a run of 0 to 299 letters, and three in
        // five come from the list, which mixes good values with ones out of range or malformed.
        switch (below(5)) {
            case 0: return random_bytes(12);
            case 1: return std::string(below(300), 'a');
            default: return pick(values);
        }
    }

    std::string target() {
        static const char* const paths[] = {"/api/predict", "/api/predict", "/chart.png", "/chart.png", "/print",
                                            "/events.csv", "/api/search", "/api/printers", "/", "/index.html",
                                            "/missing", "/../etc/passwd", "/api/", "//api/predict", "/chart.png/"};
        static const char* const names[] = {"place-id", "place", "station", "at", "zone", "tz", "date", "date", "year",
                                            "kind", "tide", "what", "model", "q", "format", "png", "out", "x"};
        std::string t = pick(paths);
        // 0 to 7 parameters, drawn independently, so a name can repeat with different values.
        const size_t count = below(8);
        for (size_t i = 0; i < count; ++i) {
            t += i == 0 ? '?' : '&';
            // One name in ten is random. Random names and all values are percent-encoded, so odd
            // bytes reach the server's decoding and not its reading of the request line; garbage()
            // is there for that.
            t += below(10) == 0 ? url_encoded(random_bytes(6)) : pick(names);
            // One parameter in ten has no "=" at all.
            if (below(10) != 0) t += "=" + url_encoded(value());
        }
        return t;
    }

    // Sent unencoded. Some starts are whole requests, so the random bytes come where a body or the
    // next request would.
    std::string garbage() {
        static const char* const starts[] = {"GET ", "POST ", "PUT /api/predict HTTP/1.1\r\n", "GET / HTTP/9.9\r\n",
                                             "\r\n\r\n", "GET /api/printers HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\n"};
        return pick(starts) + random_bytes(200) + "\r\n\r\n";
    }
};

// Any other status, such as a 500, counts as a failure.
bool expected_status(long status) {
    for (long s : {200L, 304L, 400L, 404L, 405L, 414L, 431L})
        if (status == s) return true;
    return false;
}

TEST(RandomRequests, NoCrashNoLeak) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    WebServer server = start_web_server({"--threads", "4", "--cache-mib", "0"});
    ASSERT_GT(server.port, 0) << server.first_line;
    // A new seed for each run; the trace puts it into every failure message so that the run can be
    // repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    Fuzzer fuzz(seed);
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    long before_kib = 0;
    int sent = 0, unexpected = 0;
    std::map<long, int> statuses;
    for (int i = 0; i < kWarmUpRequests + kRequests && std::chrono::steady_clock::now() < deadline; ++i) {
        // Read just before the first request after the warm-up. If time runs out earlier it stays
        // 0, which the assertion after the loop catches.
        if (i == kWarmUpRequests) before_kib = resident_kib(server.pid);
        // One request in twenty is garbage. Its answer isn't judged, as it may rightly be anything
        // or nothing; the checks after the loop show whether the server came through.
        if (fuzz.below(20) == 0) {
            raw_status(server.port, fuzz.garbage());
        } else {
            const std::string target = fuzz.target();
            const HttpReply reply = http_get(server.port, target);
            ++statuses[reply.status];
            // All unexpected answers are counted, but only the first five are printed.
            if (!expected_status(reply.status) && ++unexpected <= 5)
                ADD_FAILURE() << target << ": " << reply.status << " " << reply.error << " " << reply.body;
        }
        ++sent;
    }
    const long after_kib = resident_kib(server.pid);
    EXPECT_EQ(unexpected, 0);
    EXPECT_GE(sent, kWarmUpRequests + 500) << "too few requests in the time";
    // Signal 0 delivers nothing and only asks whether the process exists; the request after it
    // shows that it still answers.
    EXPECT_EQ(kill(server.pid, 0), 0) << "still running";
    EXPECT_EQ(http_get(server.port, "/api/printers").status, 200);
    ASSERT_GT(before_kib, 0);
    EXPECT_LT(after_kib - before_kib, kMostGrowthKib) << before_kib << " KiB before, " << after_kib << " after";
    RecordProperty("rss_before_kib", static_cast<int>(before_kib));
    RecordProperty("rss_after_kib", static_cast<int>(after_kib));
    std::printf("%d requests; resident %ld KiB before, %ld KiB after; answers:", sent, before_kib, after_kib);
    for (const auto& [status, n] : statuses) std::printf(" %ld x%d", status, n);
    std::printf("\n");
    EXPECT_EQ(stop_web_server(server), 0);
}

}  // namespace

// quillby-web's HTTP/1.1 as hostile and careless clients meet it: each
// request head that can't be right gets its status and the connection closed
// (and nothing of what followed read as a request), the good ones are served
// and the connection kept; every answer is JSON with the security headers; a
// head that takes too long, and clients beyond the connection limits, are
// refused at once rather than left waiting.
#include <sys/resource.h>

#include <thread>

#include "support/web_server.h"

namespace {

using Http = WebTest;

// What read_answer() made of one answer. A status of 0 means that no whole head came in time, -1
// that the first line wasn't an HTTP/1.1 status line.
struct RawReply {
    int status = 0;
    // A name that comes twice keeps its last value.
    std::map<std::string, std::string> headers;   // names in lower case
    std::string body;
    std::string after;                            // bytes that came after the answer
    bool has(const std::string& name) const { return headers.count(name) != 0; }
    // Gives "" for a missing field as well as an empty one; where the difference matters, as for
    // the 304, tests ask has().
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? "" : found->second;
    }
};

bool send_bytes(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send() may take only part of the bytes, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a connection the server has closed into a false here, where SIGPIPE
        // would end the whole test program.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// A connection to the server from a loopback address of its own choosing.
int connect_from(int port, const char* source) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding before connecting is what fixes the source address. The port in `from` is left 0, so
    // the system picks a free one.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads one answer (its head, then Content-Length bytes unless it has no
// body), waiting at most `wait_ms` for each piece. `carry`: bytes already
// received, which gets what came after the answer.
RawReply read_answer(int fd, int wait_ms, bool head_request = false, std::string* carry = nullptr) {
    RawReply r;
    // Starts with what an earlier read took beyond its own answer; with pipelined requests that
    // may already be a whole answer, and then nothing is read for the head.
    std::string text = carry ? *carry : "";
    pollfd p{fd, POLLIN, 0};
    size_t end;
    // The whole text is searched each time, because the blank line may be split between two reads.
    while ((end = text.find("\r\n\r\n")) == std::string::npos) {
        // Nothing within `wait_ms`, or a closed connection, returns status 0. `carry` isn't
        // changed then.
        if (poll(&p, 1, wait_ms) <= 0) return r;
        char buffer[65536];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return r;
        text.append(buffer, static_cast<size_t>(n));
    }
    // The text is cut before the blank line, so the last field has no "\r" while the others still
    // do; hence the test before each pop_back() below.
    std::istringstream head(text.substr(0, end));
    std::string line;
    std::getline(head, line);
    if (std::sscanf(line.c_str(), "HTTP/1.1 %d", &r.status) != 1) r.status = -1;
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        // Header names don't depend on case, so they are stored in lower case and tests must ask
        // for them that way. The cast keeps bytes above 127 from reaching tolower() as negative
        // numbers.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Counts on the form "Name: value" with one space: the value begins two characters after
        // the colon.
        r.headers[name] = line.substr(colon + 2);
    }
    // An answer to HEAD names the length of a body that doesn't follow. Without a Content-Length
    // the body is taken as empty, and any bytes that do come land in `after`, where the tests
    // notice them.
    const size_t length = head_request || !r.has("content-length") ? 0 : std::stoul(r.header("content-length"));
    std::string rest = text.substr(end + 4);
    // A body that stops coming ends the loop and is returned short, with the status already set.
    while (rest.size() < length && poll(&p, 1, wait_ms) > 0) {
        char buffer[65536];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        rest.append(buffer, static_cast<size_t>(n));
    }
    // With a Content-Length of 5 and 8 bytes received, the first 5 are the body and the other 3 go
    // to `after`.
    r.body = rest.substr(0, length);
    r.after = rest.size() > length ? rest.substr(length) : "";
    if (carry) *carry = r.after;
    return r;
}

// Whether the server ends the connection within `wait_ms` (what else it
// sends meanwhile is added to `after`).
bool closed_by_server(int fd, int wait_ms, std::string& after) {
    pollfd p{fd, POLLIN, 0};
    // One deadline for the whole wait, unlike read_answer(), so a server that keeps sending can't
    // stretch it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (std::chrono::steady_clock::now() < until) {
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              until - std::chrono::steady_clock::now()).count());
        // At least 1 ms, since the time left may have fallen below zero after the loop's check,
        // and poll() takes a negative timeout as no limit.
        if (poll(&p, 1, std::max(left, 1)) <= 0) return false;
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // 0 is an orderly close and -1 an error such as a reset; both count as ended.
        if (n <= 0) return true;
        after.append(buffer, static_cast<size_t>(n));
    }
    return false;
}

// Must stand before kNext, which is built from it: strings at this level are initialized in the
// order they are written.
const std::string kHost = "Host: localhost\r\n";
// A plain good request, sent to show whether a connection still serves.
const std::string kNext = "GET /api/printers HTTP/1.1\r\n" + kHost + "\r\n";

// Each line in `fields` must bring its own "\r\n"; the last one added here ends the head.
std::string request_of(const std::string& target, const std::string& fields = "") {
    return "GET " + target + " HTTP/1.1\r\n" + kHost + fields + "\r\n";
}

TEST_F(Http, EachHostileHeadGetsItsStatusAndConnectionState) {
    // What must become of the connection after the answer. An error doesn't always close it: a 404
    // or 405 to a well-formed request without a body leaves it open.
    enum State { closed, kept };
    struct Case {
        const char* what;
        std::string request;
        int status;
        State state;
    };
    // A target with a NUL byte is built with its length given (21 for the one with "Erie"), since
    // a plain literal would end at the NUL and send a harmless request. The target of 32700
    // letters makes a request line of 17 + 32700 + 9 = 32726 bytes, which has to pass, while the
    // next test sends more than 33000 and has to be refused.
    const Case cases[] = {
        {"two Content-Lengths, a request smuggled after the first",
         "GET /api/printers HTTP/1.1\r\n" + kHost + "Content-Length: 0\r\nContent-Length: 38\r\n\r\n" +
             "GET /smuggled HTTP/1.1\r\nHost: x\r\n\r\n",
         400, closed},
        {"the same Content-Length twice", request_of("/api/printers", "Content-Length: 0\r\nContent-Length: 0\r\n"), 400, closed},
        {"Content-Length and Transfer-Encoding", request_of("/api/printers", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n") + "0\r\n\r\n",
         400, closed},
        {"Transfer-Encoding and Content-Length", request_of("/api/printers", "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n") + "0\r\n\r\n",
         400, closed},
        {"an unknown transfer coding", request_of("/api/printers", "Transfer-Encoding: gzip\r\n"), 501, closed},
        {"a coding before chunked", request_of("/api/printers", "Transfer-Encoding: gzip, chunked\r\n"), 501, closed},
        {"chunked twice", request_of("/api/printers", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n"), 400, closed},
        {"a chunked body on a GET", request_of("/api/printers", "Transfer-Encoding: chunked\r\n") + "0\r\n\r\n", 400, closed},
        {"a body on a GET", request_of("/api/printers", "Content-Length: 3\r\n") + "abc", 400, closed},
        {"Content-Length -1", request_of("/api/printers", "Content-Length: -1\r\n"), 400, closed},
        {"Content-Length abc", request_of("/api/printers", "Content-Length: abc\r\n"), 400, closed},
        {"Content-Length 0, 5", request_of("/api/printers", "Content-Length: 0, 5\r\n"), 400, closed},
        {"Content-Length 2^64", request_of("/api/printers", "Content-Length: 18446744073709551616\r\n"), 400, closed},
        {"Content-Length 0", request_of("/api/printers", "Content-Length: 0\r\n"), 200, kept},
        {"HTTP/1.1 without Host", "GET /api/printers HTTP/1.1\r\n\r\n", 400, closed},
        {"Host twice", request_of("/api/printers", kHost), 400, closed},
        {"a Host that is no host", "GET /api/printers HTTP/1.1\r\nHost: a b/c\r\n\r\n", 400, closed},
        {"HTTP/1.0 without Host", "GET /api/printers HTTP/1.0\r\n\r\n", 200, closed},
        {"HTTP/1.0 asking to keep the connection", "GET /api/printers HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", 200, kept},
        {"Connection: close", request_of("/api/printers", "Connection: close\r\n"), 200, closed},
        {"a raw NUL in the target", request_of(std::string("/api/search?q=Erie\0zz", 21)), 400, closed},
        {"a raw control byte in the target", request_of("/api/search?q=Erie\x01zz"), 400, closed},
        {"a raw DEL in the target", request_of("/api/search?q=Erie\x7fzz"), 400, closed},
        {"a raw tab in the request line", "GET\t/api/printers HTTP/1.1\r\n" + kHost + "\r\n", 400, closed},
        {"a raw byte above ASCII in the target", request_of("/api/search?q=Eri\xc3\xa9"), 400, closed},
        {"a NUL in a header value", request_of("/api/printers", std::string("X-A: 1\0" "2\r\n", 9)), 400, closed},
        {"a bare CR in a header value", request_of("/api/printers", "X-A: 1\r2\r\n"), 400, closed},
        {"a space before a header's colon", request_of("/api/printers", "X-A : 1\r\n"), 400, closed},
        {"a header folded onto a second line", request_of("/api/printers", "X-A: 1\r\n 2\r\n"), 400, closed},
        {"a header line without a colon", request_of("/api/printers", "X-A 1\r\n"), 400, closed},
        {"two spaces after the method", "GET  /api/printers HTTP/1.1\r\n" + kHost + "\r\n", 400, closed},
        {"no version", "GET /api/printers\r\n" + kHost + "\r\n", 400, closed},
        {"HTTP/2.0 in HTTP/1 framing", "GET /api/printers HTTP/2.0\r\n" + kHost + "\r\n", 505, closed},
        {"not a version", "GET /api/printers HTTP/x\r\n" + kHost + "\r\n", 400, closed},
        {"a later HTTP/1 minor version", "GET /api/printers HTTP/1.2\r\n" + kHost + "\r\n", 200, kept},
        {"an absolute-form target", request_of("http://localhost:8080/api/printers"), 200, kept},
        {"an absolute-form target, its scheme in capitals", request_of("HTTP://localhost/api/printers"), 200, kept},
        {"an absolute-form target without a host", request_of("http:///api/printers"), 400, closed},
        {"a target of neither form", request_of("api/printers"), 400, closed},
        {"a fragment in the target", request_of("/api/printers#x"), 400, closed},
        {"an empty line before the request", "\r\n" + request_of("/api/printers"), 200, kept},
        {"a line just under the limit", request_of("/api/nothing?" + std::string(32700, 'a')), 404, kept},
        {"101 header fields", [] {
             std::string fields;
             // Named X-0 to X-100; the Host line that request_of() puts in comes on top of these.
             for (int i = 0; i < 101; ++i) fields += "X-" + std::to_string(i) + ": 1\r\n";
             return request_of("/api/printers", fields);
         }(), 431, closed},
        {"a method of lower case", "get /api/printers HTTP/1.1\r\n" + kHost + "\r\n", 405, kept},
        {"OPTIONS *", "OPTIONS * HTTP/1.1\r\n" + kHost + "\r\n", 405, kept},
        {"POST with a body", "POST /api/predict HTTP/1.1\r\n" + kHost + "Content-Length: 3\r\n\r\na=1", 405, closed},
        {"an unknown page", request_of("/nothing/here"), 404, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A connection for each case, so that bytes left over from one can't be read as part of
        // the next.
        const int fd = connect_web(port());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(send_bytes(fd, c.request));
        const RawReply r = read_answer(fd, 3000);
        EXPECT_EQ(r.status, c.status);
        // Asked of good answers and refusals alike, so an answer made before the request was
        // understood needs these headers too.
        EXPECT_EQ(r.header("content-security-policy"), "default-src 'self'; frame-ancestors 'none'");
        EXPECT_EQ(r.header("x-content-type-options"), "nosniff");
        EXPECT_EQ(r.header("content-type"), "application/json");
        if (c.status >= 400) {
            EXPECT_EQ(r.header("cache-control"), "no-store");
            EXPECT_EQ(r.body.rfind("{\"error\": \"", 0), 0u) << r.body;
        }
        // Begins with what arrived together with the answer; a second answer in the same packet
        // would otherwise go unseen.
        std::string after = r.after;
        if (c.state == closed) {
            EXPECT_EQ(r.header("connection"), "close");
            // Waiting for the close also collects whatever is sent before it. If the bytes after a
            // refused head were read as a request, their answer would turn up in `after`.
            EXPECT_TRUE(closed_by_server(fd, 3000, after)) << "the connection is closed";
            EXPECT_EQ(after, "") << "nothing more is answered";
        } else {
            // A missing Connection field reads as "" and passes, as keeping the connection is the
            // default in HTTP/1.1; for the HTTP/1.0 case any value but "close" will do.
            EXPECT_NE(r.header("connection"), "close");
            EXPECT_EQ(after, "");
            // The next request on the same connection gets a 200 only if the server took exactly
            // the first one's bytes, no more and no fewer.
            ASSERT_TRUE(send_bytes(fd, kNext));
            EXPECT_EQ(read_answer(fd, 3000).status, 200) << "the connection serves the next request";
        }
        close(fd);
        // A separate request after each case, so a server that stopped is noticed at the case that
        // stopped it.
        EXPECT_EQ(Http::get("/api/printers").status, 200) << "the server still serves";
    }
}

TEST_F(Http, AnOverLongLineOrHeadIsRefusedAtOnceNotAtItsEnd) {
    // The first start is a request line that never ends, the second a good request line with a
    // header field that never ends. Neither sends the "\r\n" that a server waiting for whole lines
    // would need.
    for (const std::string& start : {"GET /api/search?q=" + std::string(33000, 'a'),
                                     "GET /api/printers HTTP/1.1\r\n" + kHost + "X-Big: " + std::string(33000, 'b')}) {
        const int fd = connect_web(port());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(send_bytes(fd, start));   // the line goes on, never ending
        const auto sent = std::chrono::steady_clock::now();
        const RawReply r = read_answer(fd, 2000);
        // Only the second start contains "HTTP/1.1", so the first expects 414 (target too long)
        // and the second 431 (header fields too large).
        EXPECT_EQ(r.status, start[0] == 'G' && start.find("HTTP/1.1") == std::string::npos ? 414 : 431);
        // An answer within a second shows that the length was the reason, and not a timeout for a
        // head that never ended.
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
        std::string after;
        EXPECT_TRUE(closed_by_server(fd, 3000, after));
        close(fd);
    }
}

TEST_F(Http, AnswersWithoutABodyAndPipelinedRequests) {
    // All the steps use this one connection, so each also shows that the answer before it left no
    // stray bytes and kept the connection open.
    const int fd = connect_web(port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(send_bytes(fd, kNext));
    const RawReply first = read_answer(fd, 3000);
    ASSERT_EQ(first.status, 200);
    // Sent back below exactly as received, with whatever quotes it has.
    const std::string tag = first.header("etag");
    // 304: the tag, no body and no Content-Length.
    ASSERT_TRUE(send_bytes(fd, request_of("/api/printers", "If-None-Match: " + tag + "\r\n")));
    const RawReply again = read_answer(fd, 3000);
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.header("etag"), tag);
    // read_answer() takes an answer without a length as having no body, so a body sent by mistake
    // would show up in `after`.
    EXPECT_FALSE(again.has("content-length"));
    EXPECT_FALSE(again.has("content-type"));
    EXPECT_EQ(again.after, "");
    // HEAD: the GET's Content-Length, no body.
    ASSERT_TRUE(send_bytes(fd, "HEAD /api/printers HTTP/1.1\r\n" + kHost + "\r\n"));
    // Without the `true` it would wait the full 3 seconds for a body that HEAD never gets.
    const RawReply head = read_answer(fd, 3000, true);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-length"), std::to_string(first.body.size()));
    EXPECT_EQ(head.after, "");
    // Three requests in one write, one to compute among them: three answers in order.
    ASSERT_TRUE(send_bytes(fd, request_of("/api/search?q=Erie") + request_of("/chart.png?place-id=7,4,6&date=05-05&year=1977") + kNext));
    // One read may take in the end of one answer and the start of the next. `carry` hands those
    // bytes on to the next call; they would be lost otherwise, and the later answers with them.
    std::string carry;
    // The differing content types tell the answers apart, so a chart that takes longer to compute
    // can't be overtaken by the request behind it without failing here.
    EXPECT_EQ(read_answer(fd, 3000, false, &carry).header("content-type"), "application/json");
    EXPECT_EQ(read_answer(fd, 3000, false, &carry).header("content-type"), "image/png");
    const RawReply third = read_answer(fd, 3000, false, &carry);
    // The same resource as at the start of the test, so the bodies must match byte for byte.
    EXPECT_EQ(third.body, first.body);
    EXPECT_EQ(third.after, "");
    close(fd);
}

TEST(HttpDeadlines, ASlowHeadGets408AndAnIdleConnectionIsKept) {
    WebServer server = start_web_server({"--header-timeout", "1"});
    ASSERT_GT(server.port, 0) << server.first_line;
    // Both are opened before the slow head begins, so by the time that one is refused the idle
    // connection has been open for at least as long.
    const int slow = connect_web(server.port), idle = connect_web(server.port);
    ASSERT_GE(slow, 0);
    ASSERT_GE(idle, 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(send_bytes(slow, "GET /api/printers HTTP/1.1\r\n" + kHost + "X-Slow: "));
    RawReply r;
    // read_answer() gives up after 200 ms of silence with status 0, which keeps the loop going for
    // up to about 4 seconds. If each new byte started the second afresh, no 408 would come in that
    // time and the status would still be 0.
    for (int i = 0; i < 20 && r.status == 0; ++i) {   // a byte every 200 ms, never the end
        send_bytes(slow, "a");
        r = read_answer(slow, 200);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 408);
    // The limit is 1 second; 100 ms less is allowed below it and 600 ms more above.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::milliseconds(1600));
    // The connection that sent nothing is still there, and serves.
    ASSERT_TRUE(send_bytes(idle, kNext));
    // The time limit for a head doesn't run on a connection that has sent none of it.
    EXPECT_EQ(read_answer(idle, 3000).status, 200);
    close(slow);
    close(idle);
    EXPECT_EQ(stop_web_server(server), 0);
}

TEST(HttpLimits, BeyondTheLimitsANewClientIsServedOrRefusedOrTakesTheLongestWaitingsPlace) {
    rlimit files{};   // room for 1000 connections here too
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    // Raised to the hard limit before the server is started, as a child process inherits the
    // limits of its parent.
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    // 1000 held connections, the few extra clients and the files the test program has open anyway.
    if (files.rlim_cur < 1100) GTEST_SKIP() << "fewer than 1100 files may be open here";
    WebServer server = start_web_server();
    ASSERT_GT(server.port, 0) << server.first_line;
    // The age of the oldest connection is measured from here; the later steps depend on whether it
    // has reached a second.
    const auto first = std::chrono::steady_clock::now();
    // 256 connections of one address are taken; the next is refused at once.
    std::vector<int> held;
    for (int i = 0; i < 256; ++i) {
        held.push_back(connect_from(server.port, "127.0.0.2"));
        ASSERT_GE(held.back(), 0);
    }
    // Connecting succeeds even past the limit, since the refusal comes as an HTTP answer and not
    // as a failed connection.
    const int refused = connect_from(server.port, "127.0.0.2");
    ASSERT_GE(refused, 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(send_bytes(refused, kNext));   // it had asked already: still a 503, not a reset
    const RawReply r = read_answer(refused, 2000);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.header("retry-after"), "1");
    std::string after;
    EXPECT_TRUE(closed_by_server(refused, 1000, after));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    close(refused);
    // Other addresses fill the server to its 1000 connections.
    for (int i = 0; held.size() < 1000; ++i) {
        const std::string address = "127.0.1." + std::to_string(1 + i / 200);
        held.push_back(connect_from(server.port, address.c_str()));
        ASSERT_GE(held.back(), 0);
    }
    // While they have all waited less than a second, a new client that asks
    // at once is served (and closed, as it holds no place); one that asks
    // nothing is refused within a second, with a 503 it can read.
    // (Unless filling it took so long that the first have waited 600 ms.)
    if (std::chrono::steady_clock::now() - first < std::chrono::milliseconds(600)) {
        // Each has an address of its own, so the limit for one address plays no part in what they
        // get.
        const int asking = connect_from(server.port, "127.0.2.1"), silent = connect_from(server.port, "127.0.2.2");
        ASSERT_GE(asking, 0);
        ASSERT_GE(silent, 0);
        ASSERT_TRUE(send_bytes(asking, kNext));
        const RawReply served = read_answer(asking, 2000);
        EXPECT_EQ(served.status, 200);
        EXPECT_EQ(served.header("connection"), "close");
        const auto silent_start = std::chrono::steady_clock::now();
        // Nothing was sent on this connection, so this 503 comes from the server's own clock and
        // not in answer to a request.
        const RawReply refusal = read_answer(silent, 2000);
        EXPECT_EQ(refusal.status, 503);
        EXPECT_EQ(refusal.header("retry-after"), "1");
        EXPECT_TRUE(closed_by_server(silent, 1000, after));
        EXPECT_LT(std::chrono::steady_clock::now() - silent_start, std::chrono::seconds(1));
        close(asking);
        close(silent);
    } else {
        ADD_FAILURE() << "filling the server took longer than 600 ms";
    }
    // Once they have waited a second, a new client takes the place of the
    // one that waited longest, which is told with a 503.
    usleep(1100 * 1000);
    const int fresh = connect_from(server.port, "127.0.2.1");
    ASSERT_GE(fresh, 0);
    ASSERT_TRUE(send_bytes(fresh, kNext));
    const RawReply kept = read_answer(fresh, 2000);
    EXPECT_EQ(kept.status, 200);
    // No "Connection: close" here, unlike the client served while the server was full and nobody
    // had waited long enough to give way.
    EXPECT_EQ(kept.header("connection"), "") << "it holds a place";
    close(fresh);
    std::string gone;
    // The first one opened, so the one that waited longest. Nothing was read from it before, so
    // `gone` gets everything the server ever sent on it.
    EXPECT_TRUE(closed_by_server(held.front(), 1000, gone)) << "the longest waiting gave way";
    EXPECT_EQ(gone.rfind("HTTP/1.1 503", 0), 0u) << gone;
    // Includes the one the server has already closed, as its descriptor on this side is still
    // open.
    for (const int fd : held) close(fd);
    EXPECT_EQ(stop_web_server(server), 0);
}

}  // namespace

#include "web/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <unordered_map>
#include <vector>

#include "web/http_head.h"
#include "web/routes.h"
#include "web/tls.h"
#include "web/utf8.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kSecurityPolicy = "default-src 'self'; frame-ancestors 'none'";
// A connection at the limit gives way to a new one once it has waited this long.
constexpr auto kEvictableAfter = std::chrono::seconds(1);
// A connection beyond the limit is served if its request comes within this
// long (then closed), and refused with 503 if not.
constexpr auto kProbationFor = std::chrono::milliseconds(800);
// New connections taken at a time before the loop reads the others.
constexpr int kAcceptsAtOnce = 64;
// After the last answer, a closing connection reads what the client still
// sends (so that its answer isn't lost to a reset) for at most this long.
constexpr auto kLingerFor = std::chrono::seconds(2);
// A body up to this long goes out with its head; a longer one is sent from the shared answer.
constexpr size_t kBodyWithHead = 16384;
// How often deadlines are looked at.
constexpr int kTickMs = 100;
// Sent bytes after which, once nothing is being sent, freed memory goes back to the system.
constexpr size_t kTrimAfterBytes = 16u << 20;

enum class Phase {
    idle,      // no request begun (a TLS connection: before its first byte, or after its handshake)
    head,      // a request's head (or a TLS handshake) coming in
    working,   // the answer being computed by the workers
    sending,   // the answer going out
    closing,   // the last answer sent, the client's remaining bytes read and dropped
};

struct Connection {
    uint64_t id = 0;
    int fd = -1;
    std::string address;                 // the client's address, as bytes
    std::unique_ptr<TlsSession> tls;
    bool tls_checked = false;            // the first byte was looked at
    bool handshaken = false;
    std::string in;                      // received, not yet taken
    RequestHeadReader reader;
    Phase phase = Phase::idle;
    Clock::time_point since;             // when the phase began
    std::list<Connection*>::iterator waiting;
    bool is_waiting = false;             // in the list of idle and head connections
    bool on_probation = false;           // taken beyond the limit, its request not yet come
    std::list<Connection*>::iterator probation;
    Clock::time_point probation_end;
    bool refused = false;                // its last answer a refusal: closed without lingering
    bool answered = false;               // an answer was sent (an idle one is between requests)
    bool eof = false;                    // the client sends nothing more
    bool close_after = false;            // closed once the answer is sent
    bool in_flight = false;              // a request begun and not yet answered
    bool head_only = false;              // a HEAD request
    bool http10 = false;                 // an HTTP/1.0 request
    std::string if_none_match;
    std::string accept_encoding;
    const char* cache_control = nullptr; // the request's for a 200 answer, where not the answer's own
    std::string out;                     // the answer's head (and a small body)
    AnswerPtr answer;                    // the body to send after `out`, or null
    size_t sent = 0;                     // of out, then of the body
    uint32_t events = 0;                 // asked of epoll

    explicit Connection(const HeadLimits& limits) : reader(limits) {}
};

struct Work {
    uint64_t id;
    std::string path;
    std::vector<QueryParam> params;
};

struct Completion {
    uint64_t id;
    AnswerPtr answer;
};

constexpr uint64_t kListenTag = 1, kWakeTag = 2, kFirstId = 16;

struct Server {
    ServerSettings settings{};
    HeadLimits limits{};
    int epoll_fd = -1, listen_fd = -1, wake_fd = -1, spare_fd = -1;
    std::thread loop;
    std::vector<std::thread> workers;
    std::atomic<int> in_flight{0};

    // Shared with the workers and server_stop, under `mutex`. The queue's
    // work is counted by a semaphore, so that handing work over never waits
    // for a worker to be scheduled; at the end, one more for each worker.
    std::mutex mutex;
    std::deque<Work> queue;
    std::counting_semaphore<> work_count{0};
    bool workers_refuse = false;         // work not yet begun is answered 503
    std::vector<Completion> completions;
    size_t completed_bytes = 0;          // the bodies of `completions`
    // Answers computed and not yet sent (completed_bytes and held_bytes) take
    // at most the budget: beyond it, workers wait before beginning more. The
    // loop wakes them when it took the completions, and at each tick (held
    // bytes change without the lock).
    std::condition_variable room;
    std::atomic<size_t> held_bytes_seen{0};   // held_bytes, for the workers
    bool stop_requested = false;
    int grace_ms = 0;

    // The loop's own.
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::string, unsigned> per_address;
    std::list<Connection*> waiting;      // idle and head connections, the longest waiting first
    std::list<Connection*> probation;    // those taken beyond the limit, the oldest first
    std::unordered_map<const Answer*, unsigned> held;   // bodies being sent, by their senders
    size_t held_bytes = 0;
    uint64_t next_id = kFirstId;
    bool stopping = false;
    Clock::time_point grace_end;
    size_t sent_since_trim = 0;
    char date[40] = "";
    time_t date_second = 0;
};

Server server;

const char* reason_phrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

const char* http_date() {
    const time_t now = time(nullptr);
    if (now != server.date_second) {
        tm t{};
        gmtime_r(&now, &t);
        strftime(server.date, sizeof server.date, "%a, %d %b %Y %H:%M:%S GMT", &t);
        server.date_second = now;
    }
    return server.date;
}

AnswerPtr error(int status, const std::string& message) {
    return std::make_shared<const Answer>(error_answer(status, message));
}

// The bytes of a whole answer with its headers, for a refusal sent before a
// connection is taken.
std::string plain_refusal(int status, const std::string& message) {
    const Answer a = error_answer(status, message);
    return "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) + "\r\nDate: " + http_date() +
           "\r\nContent-Security-Policy: " + kSecurityPolicy +
           "\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\nContent-Type: application/json\r\n" +
           (status == 503 ? "Retry-After: 1\r\n" : "") + "Content-Length: " + std::to_string(a.body.size()) +
           "\r\nConnection: close\r\n\r\n" + a.body;
}

std::string address_key(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        return std::string(reinterpret_cast<const char*>(&v6->sin6_addr), sizeof v6->sin6_addr);
    }
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
    return std::string(reinterpret_cast<const char*>(&v4->sin_addr), sizeof v4->sin_addr);
}

// --- connections -------------------------------------------------------------

void want(Connection& c, uint32_t events) {
    if (events == c.events) return;
    epoll_event e{};
    e.events = events;
    e.data.u64 = c.id;
    epoll_ctl(server.epoll_fd, EPOLL_CTL_MOD, c.fd, &e);
    c.events = events;
}

void end_probation(Connection& c) {
    if (!c.on_probation) return;
    server.probation.erase(c.probation);
    c.on_probation = false;
}

void enter(Connection& c, Phase phase) {
    const bool waits = phase == Phase::idle || phase == Phase::head;
    if (!waits) end_probation(c);
    if (c.is_waiting) server.waiting.erase(c.waiting);
    c.is_waiting = waits;
    if (waits) c.waiting = server.waiting.insert(server.waiting.end(), &c);
    c.phase = phase;
    c.since = Clock::now();
}

void hold(const AnswerPtr& a) {
    if (a && server.held[a.get()]++ == 0) server.held_bytes += a->body.size();
    server.held_bytes_seen.store(server.held_bytes, std::memory_order_relaxed);
}

void release(const AnswerPtr& a) {
    if (!a) return;
    const auto found = server.held.find(a.get());
    if (found == server.held.end()) return;
    if (--found->second == 0) {
        server.held_bytes -= a->body.size();
        server.held.erase(found);
        server.held_bytes_seen.store(server.held_bytes, std::memory_order_relaxed);
    }
}

void begin_request(Connection& c) {
    if (!c.in_flight) ++server.in_flight;
    c.in_flight = true;
    c.head_only = false;
    c.http10 = false;
    c.if_none_match.clear();
    c.accept_encoding.clear();
}

void end_request(Connection& c) {
    if (c.in_flight) --server.in_flight;
    c.in_flight = false;
}

void close_connection(Connection& c) {
    end_probation(c);
    if (c.is_waiting) server.waiting.erase(c.waiting);
    release(c.answer);
    end_request(c);
    const auto count = server.per_address.find(c.address);
    if (count != server.per_address.end() && --count->second == 0) server.per_address.erase(count);
    epoll_ctl(server.epoll_fd, EPOLL_CTL_DEL, c.fd, nullptr);
    close(c.fd);
    server.connections.erase(c.id);   // c is gone
}

// Sends what it can of the answer; false when the connection was closed.
bool write_some(Connection& c);

// Whether the body of `answer`, to be sent on `c`, fits the budget of
// answers being sent: if not, the slowest readers (of at least a second)
// give way until it does; false when they can't.
bool fits_budget(const Connection& c, const Answer& answer) {
    if (server.held.count(&answer)) return true;   // sent already to another, kept once
    const size_t budget = server.settings.send_budget_bytes;
    const auto now = Clock::now();
    while (server.held_bytes + answer.body.size() > budget) {
        Connection* slowest = nullptr;
        double slowest_rate = 0;
        for (auto& [id, other] : server.connections) {
            if (other.get() == &c || other->phase != Phase::sending || !other->answer) continue;
            const double seconds = std::chrono::duration<double>(now - other->since).count();
            if (seconds < 1) continue;
            const double rate = static_cast<double>(other->sent) / seconds;
            if (!slowest || rate < slowest_rate) {
                slowest = other.get();
                slowest_rate = rate;
            }
        }
        if (!slowest) return false;
        close_connection(*slowest);
    }
    return true;
}

// The answer to the request being read (or refused): its head now, its body
// as the client takes it. False when the connection was closed.
bool respond(Connection& c, AnswerPtr answer) {
    // The compressed form where there is one and the client takes gzip.
    const bool has_gzip = answer->gzipped != nullptr;
    if (has_gzip && accepts_gzip(c.accept_encoding)) answer = answer->gzipped;
    const bool not_modified = answer->status == 200 && !c.if_none_match.empty() &&
                              etag_matches(c.if_none_match, answer->etag);
    const bool held = !not_modified && !c.head_only && answer->body.size() > kBodyWithHead;
    if (held && !fits_budget(c, *answer)) return respond(c, error(503, "the server is busy; try again"));
    const int status = not_modified ? 304 : answer->status;
    if (server.stopping) c.close_after = true;
    std::string& o = c.out;
    o.clear();
    o += "HTTP/1.1 ";
    o += std::to_string(status);
    o += ' ';
    o += reason_phrase(status);
    o += "\r\nDate: ";
    o += http_date();
    o += "\r\nContent-Security-Policy: ";
    o += kSecurityPolicy;
    o += "\r\nX-Content-Type-Options: nosniff\r\nCache-Control: ";
    if (!answer->cache_control)
        o += "no-store";
    else
        o += answer->status == 200 && c.cache_control ? c.cache_control : answer->cache_control;
    o += "\r\n";
    if (!answer->etag.empty()) o += "ETag: " + answer->etag + "\r\n";
    if (!not_modified) {
        o += "Content-Type: ";
        o += answer->content_type;
        o += "\r\n";
        if (!answer->disposition.empty()) o += "Content-Disposition: " + answer->disposition + "\r\n";
        if (answer->content_encoding) o += std::string("Content-Encoding: ") + answer->content_encoding + "\r\n";
        o += "Content-Length: " + std::to_string(answer->body.size()) + "\r\n";
    }
    if (has_gzip || answer->content_encoding) o += "Vary: Accept-Encoding\r\n";
    if (status == 405) o += "Allow: GET, HEAD\r\n";
    if (status == 503) o += "Retry-After: 1\r\n";
    if (c.close_after)
        o += "Connection: close\r\n";
    else if (c.http10)
        o += "Connection: keep-alive\r\n";
    o += "\r\n";
    c.sent = 0;
    c.answer = nullptr;
    if (held) {
        c.answer = answer;
        hold(answer);
    } else if (!not_modified && !c.head_only) {
        o += answer->body;   // a small body goes out with the head, in one write
    }
    enter(c, Phase::sending);
    return write_some(c);
}

// Reads and drops what the client has sent, so that a close sends no reset
// ahead of the answer.
void drain(int fd) {
    char buffer[16384];
    while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

bool linger_or_close(Connection& c) {
    if (c.tls) c.tls->bye();
    if (c.refused) {
        // A refusal is small and sent whole: no lingering, which would hold
        // the place the refusal was for.
        drain(c.fd);
        close_connection(c);
        return false;
    }
    shutdown(c.fd, SHUT_WR);
    enter(c, Phase::closing);
    want(c, EPOLLIN);
    return false;
}

// The answer is out: the next request, or the end.
bool finish_answer(Connection& c) {
    server.sent_since_trim += c.sent;
    release(c.answer);
    c.answer = nullptr;
    c.out.clear();
    if (c.out.capacity() > 65536) c.out.shrink_to_fit();
    end_request(c);
    c.answered = true;
    if (c.close_after || c.eof) {
        linger_or_close(c);
        return false;
    }
    enter(c, Phase::idle);
    want(c, EPOLLIN);
    return true;
}

bool write_some(Connection& c) {
    for (;;) {
        const size_t body = c.answer ? c.answer->body.size() : 0;
        if (c.sent == c.out.size() + body) return finish_answer(c);
        const char* data;
        size_t size;
        if (c.sent < c.out.size()) {
            data = c.out.data() + c.sent;
            size = c.out.size() - c.sent;
        } else {
            data = c.answer->body.data() + (c.sent - c.out.size());
            size = c.out.size() + body - c.sent;
        }
        ssize_t n;
        if (c.tls) {
            TlsStep step;
            n = c.tls->send(data, std::min<size_t>(size, 16384), step);
            if (n < 0) {
                if (step == TlsStep::failed) {
                    close_connection(c);
                    return false;
                }
                want(c, step == TlsStep::want_write ? EPOLLOUT : EPOLLIN);
                return true;
            }
        } else {
            n = send(c.fd, data, size, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    want(c, EPOLLOUT);
                    return true;
                }
                close_connection(c);
                return false;
            }
        }
        c.sent += static_cast<size_t>(n);
    }
}

// Reads what has arrived. False when the connection was closed.
bool read_some(Connection& c) {
    char buffer[16384];
    while (!c.eof && c.in.size() <= server.limits.head_bytes) {
        ssize_t n;
        if (c.tls) {
            TlsStep step;
            n = c.tls->recv(buffer, sizeof buffer, step);
            if (n < 0) {
                if (step == TlsStep::failed) {
                    close_connection(c);
                    return false;
                }
                want(c, step == TlsStep::want_write ? EPOLLOUT : EPOLLIN);
                return true;
            }
        } else {
            n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
                close_connection(c);
                return false;
            }
        }
        if (n == 0) c.eof = true;
        c.in.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// Hands the request to the workers, or answers it. False when the connection was closed.
bool dispatch(Connection& c, const RequestHead& h) {
    c.head_only = h.method == "HEAD";
    c.http10 = h.minor_version == 0;
    c.if_none_match = h.field("if-none-match");
    c.accept_encoding = h.field("accept-encoding");
    c.cache_control = nullptr;
    if (!h.keep_alive) c.close_after = true;
    // Served beyond the limit, then closed: it holds no place.
    if (c.on_probation) c.close_after = true;
    if (h.method != "GET" && h.method != "HEAD") {
        if (h.body) c.close_after = true;   // its body is not read
        return respond(c, error(405, "method " + h.method + " not allowed; only GET and HEAD"));
    }
    if (h.body) {
        c.close_after = true;
        return respond(c, error(400, "a " + h.method + " request has no body here"));
    }
    if (h.target.find("%00") != std::string::npos) return respond(c, error(400, "a NUL byte (%00) in the request"));
    std::vector<QueryParam> params;
    if (!query_parameters(h.query, kMaxQueryParams, params))
        return respond(c, error(400, "too many parameters (at most " + std::to_string(kMaxQueryParams) + ")"));
    const std::string path = percent_decoded(h.path);
    bool utf8 = valid_utf8(path);
    for (const QueryParam& p : params) utf8 = utf8 && valid_utf8(p.name) && valid_utf8(p.value);
    if (!utf8) return respond(c, error(400, "the request is not UTF-8 text"));
    RouteTarget target = route_target(path);
    c.cache_control = target.cache_control;
    if (AnswerPtr ready = route_ready_answer(target.path, params)) return respond(c, ready);
    bool queued;
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        queued = !server.workers_refuse;
        if (queued) server.queue.push_back({c.id, std::move(target.path), std::move(params)});
    }
    if (!queued) return respond(c, error(503, "the server is stopping"));
    server.work_count.release();
    enter(c, Phase::working);
    want(c, 0);
    return true;
}

// Reads request heads from what has arrived, one after the other. False when
// the connection was closed.
bool take_requests(Connection& c) {
    while (c.phase == Phase::idle || c.phase == Phase::head) {
        if (c.in.empty()) {
            if (c.eof) {
                close_connection(c);
                return false;
            }
            if (c.in.capacity() > 4096) c.in = std::string();
            return true;
        }
        if (c.phase == Phase::idle) enter(c, Phase::head);
        const HeadRead r = c.reader.read(c.in);
        if (r.state == HeadState::incomplete) {
            if (c.eof) {
                close_connection(c);
                return false;
            }
            return true;
        }
        begin_request(c);
        if (r.state == HeadState::refused) {
            c.close_after = true;
            c.in.clear();
            return respond(c, error(r.status, r.message));
        }
        const RequestHead head = c.reader.head();
        c.in.erase(0, r.length);
        c.reader.reset();
        if (!dispatch(c, head)) return false;
    }
    return true;
}

// The first bytes of a TLS connection: a plain HTTP request is told where
// to go; then the handshake. False when the connection was closed.
bool handshake(Connection& c) {
    if (!c.tls_checked) {
        unsigned char first = 0;
        const ssize_t n = recv(c.fd, &first, 1, MSG_PEEK);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        if (n <= 0) {
            close_connection(c);
            return false;
        }
        c.tls_checked = true;
        enter(c, Phase::head);
        if (first != 0x16) {   // not a TLS handshake record
            const std::string refusal = plain_refusal(400, "this server speaks HTTPS: ask for https://");
            send(c.fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            c.tls.reset();
            return linger_or_close(c);
        }
    }
    switch (c.tls->handshake()) {
    case TlsStep::done:
        c.handshaken = true;
        enter(c, Phase::idle);
        want(c, EPOLLIN);
        return true;
    case TlsStep::want_read: want(c, EPOLLIN); return true;
    case TlsStep::want_write: want(c, EPOLLOUT); return true;
    case TlsStep::failed: break;
    }
    close_connection(c);
    return false;
}

void on_event(Connection& c, uint32_t events) {
    if ((events & EPOLLERR) || ((events & EPOLLHUP) && c.phase == Phase::working)) {
        close_connection(c);
        return;
    }
    if (c.phase == Phase::closing) {
        char buffer[16384];
        ssize_t n;
        while ((n = recv(c.fd, buffer, sizeof buffer, 0)) > 0) {
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) close_connection(c);
        return;
    }
    if (c.tls && !c.handshaken) {
        if (!handshake(c) || !c.handshaken) return;
    }
    if (c.phase == Phase::sending) {
        if (!write_some(c) || c.phase != Phase::idle) return;
    }
    if (c.phase == Phase::idle || c.phase == Phase::head) {
        if (read_some(c)) take_requests(c);
    }
}

// Reads what a waiting connection has sent, so that a request that came is
// served rather than refused. True when it still waits as it did (false when
// it was closed, or a request or a part of one came).
bool still_waiting(Connection& c) {
    if (c.tls && !c.handshaken) return true;
    const auto since = c.since;
    if (!read_some(c) || !take_requests(c)) return false;
    return (c.phase == Phase::idle || c.phase == Phase::head) && c.since == since;
}

// A connection waiting for a request gives way: one between requests is
// closed (as a client expects of a kept-alive connection), one that has sent
// nothing or a part of its request gets 503 first; a TLS one still in its
// handshake is closed.
void let_go(Connection& c) {
    if ((c.tls && !c.handshaken) || (c.phase == Phase::idle && c.answered)) {
        drain(c.fd);
        close_connection(c);
        return;
    }
    begin_request(c);
    c.close_after = true;
    c.refused = true;
    c.in.clear();
    respond(c, error(503, "too many connections; try again"));
}

// Connections holding a place (all but those on probation).
size_t holding() { return server.connections.size() - server.probation.size(); }

// A new connection: taken, taken in place of the one waiting longest for a
// request (once that has waited a second), taken beyond the limit for a
// moment (kProbationFor), or refused at once (beyond the limit per address).
// Beyond the limit, the oldest on probation gives way to a new one.
void admit(int fd, const sockaddr_storage& a) {
    const std::string address = address_key(a);
    const auto count = server.per_address.find(address);
    if (count != server.per_address.end() && count->second >= server.settings.max_per_address) {
        drain(fd);
        if (!server.settings.tls) {
            const std::string refusal = plain_refusal(503, "too many connections from your address; try again");
            send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        close(fd);
        return;
    }
    const auto now = Clock::now();
    while (holding() >= server.settings.max_connections && !server.waiting.empty()) {
        Connection& oldest = *server.waiting.front();
        if (oldest.on_probation || now - oldest.since < kEvictableAfter) break;
        if (still_waiting(oldest)) let_go(oldest);
    }
    const bool probation = holding() >= server.settings.max_connections;
    while (probation && server.probation.size() >= server.settings.max_on_probation) {
        Connection& oldest = *server.probation.front();
        if (still_waiting(oldest)) let_go(oldest);
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto owned = std::make_unique<Connection>(server.limits);
    Connection& c = *owned;
    c.id = server.next_id++;
    c.fd = fd;
    c.address = address;
    if (server.settings.tls) {
        c.tls = std::make_unique<TlsSession>(*server.settings.tls, fd);
        if (!c.tls->ok()) {
            close(fd);
            return;
        }
    }
    ++server.per_address[address];
    server.connections.emplace(c.id, std::move(owned));
    enter(c, Phase::idle);
    if (probation) {
        c.on_probation = true;
        c.probation = server.probation.insert(server.probation.end(), &c);
        c.probation_end = now + kProbationFor;
    }
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = c.id;
    epoll_ctl(server.epoll_fd, EPOLL_CTL_ADD, fd, &e);
    c.events = EPOLLIN;
}

// Takes new connections: at most `most` (then the others' events are read
// before more are taken), or all (-1).
void accept_some(int most) {
    for (int taken = 0; most < 0 || taken < most; ++taken) {
        sockaddr_storage a{};
        socklen_t length = sizeof a;
        const int fd = accept4(server.listen_fd, reinterpret_cast<sockaddr*>(&a), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            admit(fd, a);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if ((errno == EMFILE || errno == ENFILE) && server.spare_fd >= 0) {
            // Out of descriptors: the waiting client is closed rather than
            // left in the backlog, with the one kept for this.
            close(server.spare_fd);
            const int refused = accept4(server.listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (refused >= 0) close(refused);
            server.spare_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (refused >= 0) continue;
        }
        return;
    }
}

void take_completions() {
    uint64_t count;
    while (read(server.wake_fd, &count, sizeof count) > 0) {
    }
    std::vector<Completion> done;
    bool stop;
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        done.swap(server.completions);
        server.completed_bytes = 0;
        stop = server.stop_requested;
    }
    server.room.notify_all();
    for (Completion& d : done) {
        const auto found = server.connections.find(d.id);
        if (found == server.connections.end() || found->second->phase != Phase::working) continue;
        Connection& c = *found->second;
        // Then the next request: bytes that came meanwhile (or that GnuTLS
        // holds already decrypted, which epoll can't tell of).
        if (respond(c, d.answer) && c.phase == Phase::idle && read_some(c)) take_requests(c);
    }
    if (stop && !server.stopping) {
        // No more connections: those waiting in the backlog are taken first.
        accept_some(-1);
        epoll_ctl(server.epoll_fd, EPOLL_CTL_DEL, server.listen_fd, nullptr);
        close(server.listen_fd);
        server.listen_fd = -1;
        server.stopping = true;
        {
            std::lock_guard<std::mutex> lock(server.mutex);
            server.grace_end = Clock::now() + std::chrono::milliseconds(server.grace_ms);
        }
        std::vector<Connection*> all;
        for (auto& [id, c] : server.connections) all.push_back(c.get());
        for (Connection* c : all) {
            c->close_after = true;
            if (c->phase == Phase::idle) close_connection(*c);
        }
    }
}

// Deadlines, the end of a stop, and memory given back after a burst.
void tick() {
    const auto now = Clock::now();
    const auto& s = server.settings;
    std::vector<uint64_t> ids;
    ids.reserve(server.connections.size());
    for (auto& [id, c] : server.connections) ids.push_back(id);
    const bool past_grace = server.stopping && now >= server.grace_end;
    if (past_grace) {
        std::lock_guard<std::mutex> lock(server.mutex);
        server.workers_refuse = true;
    }
    server.room.notify_all();
    for (const uint64_t id : ids) {
        const auto found = server.connections.find(id);
        if (found == server.connections.end()) continue;
        Connection& c = *found->second;
        const auto waited = now - c.since;
        if (c.on_probation && now >= c.probation_end && !server.stopping) {
            if (still_waiting(c)) let_go(c);
            continue;
        }
        switch (c.phase) {
        case Phase::idle:
            if (waited >= std::chrono::seconds(s.idle_timeout_s) || server.stopping) close_connection(c);
            break;
        case Phase::head:
            if (past_grace) {
                close_connection(c);
            } else if (waited >= std::chrono::seconds(s.header_timeout_s)) {
                if (c.tls && !c.handshaken) {
                    close_connection(c);
                } else {
                    begin_request(c);
                    c.close_after = true;
                    c.in.clear();
                    respond(c, error(408, "the request's header took longer than " +
                                              std::to_string(s.header_timeout_s) + " s"));
                }
            }
            break;
        case Phase::sending:
            if (waited >= std::chrono::seconds(s.send_timeout_s) ||
                (past_grace && now >= server.grace_end + std::chrono::milliseconds(500)))
                close_connection(c);
            break;
        case Phase::closing:
            if (waited >= kLingerFor || past_grace) close_connection(c);
            break;
        case Phase::working: break;
        }
    }
    if (server.held_bytes == 0 && server.sent_since_trim >= kTrimAfterBytes) {
        malloc_trim(0);
        server.sent_since_trim = 0;
    }
}

void run_loop() {
    std::vector<epoll_event> events(256);
    auto next_tick = Clock::now();
    for (;;) {
        if (server.stopping && server.connections.empty()) return;
        const auto now = Clock::now();
        if (now >= next_tick) {
            tick();
            next_tick = now + std::chrono::milliseconds(kTickMs);
            continue;
        }
        const int wait_ms =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next_tick - now).count()) + 1;
        const int n = epoll_wait(server.epoll_fd, events.data(), static_cast<int>(events.size()), wait_ms);
        for (int i = 0; i < n; ++i) {
            const uint64_t tag = events[static_cast<size_t>(i)].data.u64;
            if (tag == kListenTag) {
                if (server.listen_fd >= 0) accept_some(kAcceptsAtOnce);
            } else if (tag == kWakeTag) {
                take_completions();
            } else {
                const auto found = server.connections.find(tag);
                if (found != server.connections.end()) on_event(*found->second, events[static_cast<size_t>(i)].events);
            }
        }
    }
}

// Computes answers of connections waiting for them.
void work_loop() {
    for (;;) {
        server.work_count.acquire();
        std::unique_lock<std::mutex> lock(server.mutex);
        server.room.wait(lock, [] {
            return server.workers_refuse || server.completed_bytes + server.held_bytes_seen.load(std::memory_order_relaxed) <=
                                                 server.settings.send_budget_bytes;
        });
        if (server.queue.empty()) return;   // the stop's count
        Work work = std::move(server.queue.front());
        server.queue.pop_front();
        const bool refuse = server.workers_refuse;
        lock.unlock();
        AnswerPtr answer = refuse ? error(503, "the server is stopping") : route_answer(work.path, work.params);
        lock.lock();
        server.completed_bytes += answer->body.size();
        server.completions.push_back({work.id, std::move(answer)});
        lock.unlock();
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(server.wake_fd, &one, sizeof one);
    }
}

}  // namespace

ServerSettings default_server_settings() {
    ServerSettings s{};
    s.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    s.max_connections = 1000;
    s.max_on_probation = 2000;
    s.max_per_address = 256;
    s.idle_timeout_s = 15;
    s.header_timeout_s = 5;
    s.send_timeout_s = 60;
    s.head_bytes = 32 * 1024;
    s.send_budget_bytes = size_t{256} << 20;
    s.tls = nullptr;
    return s;
}

bool server_start(int listen_fd, const ServerSettings& settings, std::string& error) {
    server.settings = settings;
    server.limits = HeadLimits{settings.head_bytes, settings.head_bytes, 100};
    server.listen_fd = listen_fd;
    server.stopping = false;
    server.stop_requested = false;
    server.workers_refuse = false;
    server.next_id = kFirstId;
    const int flags = fcntl(listen_fd, F_GETFL);
    server.epoll_fd = epoll_create1(EPOLL_CLOEXEC);
    server.wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    server.spare_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    epoll_event listen_event{}, wake_event{};
    listen_event.events = EPOLLIN;
    listen_event.data.u64 = kListenTag;
    wake_event.events = EPOLLIN;
    wake_event.data.u64 = kWakeTag;
    if (flags < 0 || fcntl(listen_fd, F_SETFL, flags | O_NONBLOCK) != 0 || server.epoll_fd < 0 || server.wake_fd < 0 ||
        epoll_ctl(server.epoll_fd, EPOLL_CTL_ADD, listen_fd, &listen_event) != 0 ||
        epoll_ctl(server.epoll_fd, EPOLL_CTL_ADD, server.wake_fd, &wake_event) != 0) {
        error = std::string("the HTTP server could not start: ") + std::strerror(errno);
        close(listen_fd);
        for (int* fd : {&server.epoll_fd, &server.wake_fd, &server.spare_fd})
            if (*fd >= 0) close(*fd), *fd = -1;
        return false;
    }
    for (int i = 0; i < settings.threads; ++i) server.workers.emplace_back(work_loop);
    server.loop = std::thread(run_loop);
    return true;
}

void server_stop(int grace_ms) {
    if (!server.loop.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        server.stop_requested = true;
        server.grace_ms = grace_ms;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(server.wake_fd, &one, sizeof one);
    server.loop.join();
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        server.workers_refuse = true;
    }
    server.room.notify_all();
    server.work_count.release(static_cast<std::ptrdiff_t>(server.workers.size()));
    for (std::thread& t : server.workers) t.join();
    server.workers.clear();
    server.queue.clear();
    server.completions.clear();
    server.held.clear();
    server.held_bytes = 0;
    server.held_bytes_seen = 0;
    server.completed_bytes = 0;
    for (int* fd : {&server.epoll_fd, &server.wake_fd, &server.spare_fd})
        if (*fd >= 0) close(*fd), *fd = -1;
}

int server_requests_in_flight() { return server.in_flight.load(); }

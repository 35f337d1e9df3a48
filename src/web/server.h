#pragma once
// The HTTP side of quillby-web: one event loop over every connection (plain
// or TLS) on a listening socket, each request head read strictly
// (http_head.h), its answer found at once or computed by the workers, and
// sent with its headers (ETag, Cache-Control, the security headers); 304 for
// a matching If-None-Match, 405 for methods other than GET and HEAD, 400 for
// a query that holds a NUL, bytes that aren't UTF-8, or too many parameters.
// Slow and idle clients are bounded: a deadline for a request's head and for
// each answer, connections bounded in all and per client address, and the
// bytes of answers waiting on their readers bounded in all.
#include <cstddef>
#include <string>

class TlsServer;

struct ServerSettings {
    int threads;                    // the workers that compute answers
    unsigned max_connections;       // beyond them a new one takes the place of one waiting a second for a request,
                                    // or is taken on probation
    unsigned max_on_probation;      // taken beyond the limit, served if their request comes at once, else 503;
                                    // beyond these, the oldest of them gives way
    unsigned max_per_address;       // connections of one client address; beyond them new ones are refused
    unsigned idle_timeout_s;        // a connection with no request begun is closed after this long
    unsigned header_timeout_s;      // from a request's first byte (a TLS handshake's too) to its head's end
    unsigned send_timeout_s;        // from an answer's first byte to its last
    size_t head_bytes;              // the request line and the whole head must fit (414, 431)
    size_t send_budget_bytes;       // answers being sent, in all; beyond it the slowest readers are closed
    const TlsServer* tls;           // null: plain HTTP
};

// The settings the program starts with (threads: one per core).
ServerSettings default_server_settings();

// Starts serving on the listening socket (the server takes it over). False
// with a one-line reason.
bool server_start(int listen_fd, const ServerSettings& settings, std::string& error);

// Stops taking connections, closes the idle ones, lets the requests in
// flight finish (at most `grace_ms`; their answers say Connection: close),
// answers 503 to work not yet begun by then, and stops the threads.
void server_stop(int grace_ms);

// Requests begun and not yet answered.
int server_requests_in_flight();

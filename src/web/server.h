#pragma once
// The HTTP side of quillby-web, on libmicrohttpd: its epoll thread pool on a
// listening socket, bounded connections, request size and idle time; each
// request's path and query handed to the routes, the answer sent with its
// headers (ETag, Cache-Control, the security headers), 304 for a matching
// If-None-Match, 405 for methods other than GET and HEAD, 400 for a query that
// holds a NUL, bytes that aren't UTF-8, or too many parameters.
#include <cstddef>
#include <string>

struct ServerSettings {
    int threads;                  // the thread pool
    unsigned max_connections;
    unsigned idle_timeout_s;      // a connection that sends nothing for this long is closed
    size_t connection_memory;     // per connection: the request line and headers must fit (414, 431)
};

// The settings the program starts with (threads: one per core).
ServerSettings default_server_settings();

// Starts serving on the listening socket (the server takes it over). False
// with a one-line reason.
bool server_start(int listen_fd, const ServerSettings& settings, std::string& error);

// Stops taking connections, lets the requests in flight finish (at most
// `grace_ms`), then closes every connection and stops the threads.
void server_stop(int grace_ms);

// Requests begun and not yet finished.
int server_requests_in_flight();

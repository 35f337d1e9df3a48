#include "web/server.h"

#include <microhttpd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "web/routes.h"
#include "web/utf8.h"

namespace {

const char* const kSecurityPolicy = "default-src 'self'";

// One request, from its request line to its end.
struct RequestRecord {
    std::string target;   // as sent, still %-encoded
    bool headers_read;    // the handler has seen the request once
    bool answered;        // refused at its request line, the connection closed
    bool suspended;       // handed to the workers; `answer` is set when they are done
    AnswerPtr answer;
};

// An answer to compute, its connection suspended meanwhile.
struct Work {
    MHD_Connection* connection;
    RequestRecord* record;
    std::string path;
    std::vector<QueryParam> params;
};

struct Server {
    MHD_Daemon* daemon = nullptr;
    std::mutex mutex;
    std::condition_variable idle;
    int in_flight = 0;
    char last_log[256] = "";
    // The workers: the libmicrohttpd threads only read and write, so a slow
    // answer holds up no other connection of its thread.
    std::vector<std::thread> workers;
    // The queue and a count of its work: a semaphore, not a condition
    // variable, so that handing work over never waits for a worker to be
    // scheduled (glibc's signal can, which on a busy machine holds up the
    // libmicrohttpd thread behind it). At a stop, one more for each worker.
    std::deque<Work> queue;
    std::counting_semaphore<> work_count{0};
    bool stopping = false;
};

Server server;

void on_log(void*, const char* format, va_list args) {
    std::vsnprintf(server.last_log, sizeof server.last_log, format, args);
}

// Parameters of a request target, as the query's '&' separate them.
size_t parameter_count(const std::string& target) {
    const size_t query = target.find('?');
    if (query == std::string::npos || query + 1 == target.size()) return 0;
    return static_cast<size_t>(std::count(target.begin() + static_cast<long>(query), target.end(), '&')) + 1;
}

// The 400 of a request with too many parameters, sent at its request line.
// libmicrohttpd (0.9.75) stores every parameter before the handler sees any,
// and when they don't fit the connection's memory its own 431 is lost and the
// connection hangs until it times out; so the answer goes out here, and the
// connection is closed, before it starts on them.
void refuse_at_request_line(MHD_Connection* connection) {
    const std::string body =
        "{\"error\": \"too many parameters (at most " + std::to_string(kMaxQueryParams) + ")\"}\n";
    const std::string reply = std::string("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n") +
                              "Content-Security-Policy: " + kSecurityPolicy +
                              "\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\n"
                              "Content-Type: application/json\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info) {
        send(info->connect_fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        shutdown(info->connect_fd, SHUT_RDWR);
    }
    MHD_set_connection_option(connection, MHD_CONNECTION_OPTION_TIMEOUT, 1u);
}

void* on_request_line(void*, const char* uri, MHD_Connection* connection) {
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        ++server.in_flight;
    }
    auto* record = new RequestRecord{uri ? uri : "", false, false, false, nullptr};
    if (parameter_count(record->target) > kMaxQueryParams) {
        refuse_at_request_line(connection);
        record->answered = true;
    }
    return record;
}

void on_completed(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    auto* record = static_cast<RequestRecord*>(*context);
    if (!record) return;
    delete record;
    *context = nullptr;
    std::lock_guard<std::mutex> lock(server.mutex);
    if (--server.in_flight == 0) server.idle.notify_all();
}

struct ParamsRead {
    std::vector<QueryParam> params;
    bool too_many = false;
    bool not_utf8 = false;
};

MHD_Result on_argument(void* cls, MHD_ValueKind, const char* key, size_t key_size, const char* value,
                       size_t value_size) {
    auto* read = static_cast<ParamsRead*>(cls);
    if (read->params.size() >= kMaxQueryParams) {
        read->too_many = true;
        return MHD_NO;
    }
    QueryParam p{std::string(key, key_size), value ? std::string(value, value_size) : std::string()};
    if (!valid_utf8(p.name) || !valid_utf8(p.value)) read->not_utf8 = true;
    read->params.push_back(std::move(p));
    return MHD_YES;
}

void release_answer(void* held) { delete static_cast<AnswerPtr*>(held); }

void add_common_headers(MHD_Response* response) {
    MHD_add_response_header(response, "Content-Security-Policy", kSecurityPolicy);
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
}

// Sends the answer, compressed where it comes so and the request takes gzip, or
// 304 where If-None-Match names the entity tag of what would be sent.
MHD_Result send_answer(MHD_Connection* connection, const AnswerPtr& answer) {
    const char* accept = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Accept-Encoding");
    const bool gzip = !answer->gzip_body.empty() && accept && accepts_gzip(accept);
    const std::string& body = gzip ? answer->gzip_body : answer->body;
    const std::string& etag = gzip ? answer->gzip_etag : answer->etag;
    const char* if_none_match = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "If-None-Match");
    const bool not_modified = answer->status == 200 && if_none_match && etag_matches(if_none_match, etag);
    MHD_Response* response;
    if (not_modified) {
        response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
    } else {
        auto* held = new AnswerPtr(answer);
        response = MHD_create_response_from_buffer_with_free_callback_cls(
            body.size(), const_cast<char*>(body.data()), release_answer, held);
        if (!response) delete held;
    }
    if (!response) return MHD_NO;
    add_common_headers(response);
    if (!not_modified) MHD_add_response_header(response, "Content-Type", answer->content_type);
    if (gzip && !not_modified) MHD_add_response_header(response, "Content-Encoding", "gzip");
    if (!answer->gzip_body.empty()) MHD_add_response_header(response, "Vary", "Accept-Encoding");
    MHD_add_response_header(response, "Cache-Control", answer->cache_control ? answer->cache_control : "no-store");
    if (!etag.empty()) MHD_add_response_header(response, "ETag", etag.c_str());
    if (!answer->disposition.empty() && !not_modified)
        MHD_add_response_header(response, "Content-Disposition", answer->disposition.c_str());
    if (answer->status == 405) MHD_add_response_header(response, "Allow", "GET, HEAD");
    const MHD_Result result = MHD_queue_response(connection, not_modified ? 304 : answer->status, response);
    MHD_destroy_response(response);
    return result;
}

MHD_Result send_error(MHD_Connection* connection, int status, const std::string& message) {
    return send_answer(connection, std::make_shared<const Answer>(error_answer(status, message)));
}

// Computes answers of suspended connections, then lets them go on.
void work_loop() {
    for (;;) {
        server.work_count.acquire();
        std::unique_lock<std::mutex> lock(server.mutex);
        if (server.queue.empty()) return;   // the stop's count
        Work work = std::move(server.queue.front());
        server.queue.pop_front();
        const bool stopping = server.stopping;
        lock.unlock();
        work.record->answer = stopping ? std::make_shared<const Answer>(error_answer(503, "the server is stopping"))
                                       : route_answer(work.path, work.params);
        MHD_resume_connection(work.connection);
    }
}

MHD_Result on_access(void*, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char*, size_t* upload_size, void** context) {
    auto* record = static_cast<RequestRecord*>(*context);
    if (!record) return MHD_NO;
    if (record->answered) return MHD_NO;
    if (record->suspended) {
        // Back from the workers.
        return send_answer(connection, record->answer);
    }
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) {
        *upload_size = 0;
        return send_error(connection, 405, std::string("method ") + method + " not allowed; only GET and HEAD");
    }
    // The answer goes out on the second call, once the request is whole: one
    // queued on the first would close a keep-alive connection. A body is
    // dropped unread.
    if (!record->headers_read) {
        record->headers_read = true;
        return MHD_YES;
    }
    if (*upload_size != 0) {
        *upload_size = 0;
        return MHD_YES;
    }
    if (record->target.find("%00") != std::string::npos)
        return send_error(connection, 400, "a NUL byte (%00) in the request");
    const std::string path = url;
    ParamsRead read;
    MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, on_argument, &read);
    if (read.too_many)
        return send_error(connection, 400,
                          "too many parameters (at most " + std::to_string(kMaxQueryParams) + ")");
    if (read.not_utf8 || !valid_utf8(path)) return send_error(connection, 400, "the request is not UTF-8 text");
    AnswerPtr answer = route_ready_answer(path, read.params);
    if (!answer) {
        record->suspended = true;
        MHD_suspend_connection(connection);
        bool queued;
        {
            std::lock_guard<std::mutex> lock(server.mutex);
            queued = !server.stopping;
            if (queued) server.queue.push_back({connection, record, path, std::move(read.params)});
        }
        if (queued) {
            server.work_count.release();
        } else {
            // The workers are gone or going: a connection left suspended
            // would stop the daemon's stop.
            record->answer = std::make_shared<const Answer>(error_answer(503, "the server is stopping"));
            MHD_resume_connection(connection);
        }
        return MHD_YES;
    }
    return send_answer(connection, answer);
}

}  // namespace

ServerSettings default_server_settings() {
    ServerSettings s;
    s.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    s.max_connections = 1000;
    s.idle_timeout_s = 15;
    s.connection_memory = 32 * 1024;
    return s;
}

bool server_start(int listen_fd, const ServerSettings& settings, std::string& error) {
    server.last_log[0] = '\0';
    server.in_flight = 0;
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    sockaddr_storage a{};
    socklen_t length = sizeof a;
    if (getsockname(listen_fd, reinterpret_cast<sockaddr*>(&a), &length) == 0 && a.ss_family == AF_INET6)
        flags |= MHD_USE_IPv6;
    server.daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, on_access, nullptr,
        MHD_OPTION_LISTEN_SOCKET, listen_fd,
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(settings.threads),
        MHD_OPTION_CONNECTION_LIMIT, settings.max_connections,
        MHD_OPTION_CONNECTION_TIMEOUT, settings.idle_timeout_s,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, settings.connection_memory,
        MHD_OPTION_URI_LOG_CALLBACK, on_request_line, nullptr,
        MHD_OPTION_NOTIFY_COMPLETED, on_completed, nullptr,
        MHD_OPTION_EXTERNAL_LOGGER, on_log, nullptr,
        MHD_OPTION_END);
    if (server.daemon) {
        server.stopping = false;
        for (int i = 0; i < settings.threads; ++i) server.workers.emplace_back(work_loop);
    }
    if (!server.daemon) {
        error = std::string("the HTTP server could not start") + (server.last_log[0] ? ": " : "") + server.last_log;
        while (!error.empty() && error.back() == '\n') error.pop_back();
        close(listen_fd);
        return false;
    }
    return true;
}

void server_stop(int grace_ms) {
    if (!server.daemon) return;
    const MHD_socket listen_fd = MHD_quiesce_daemon(server.daemon);
    if (listen_fd != MHD_INVALID_SOCKET) close(listen_fd);
    {
        std::unique_lock<std::mutex> lock(server.mutex);
        server.idle.wait_for(lock, std::chrono::milliseconds(grace_ms), [] { return server.in_flight == 0; });
        // What the workers have not begun is answered 503; none stays suspended.
        server.stopping = true;
    }
    server.work_count.release(static_cast<std::ptrdiff_t>(server.workers.size()));
    for (std::thread& t : server.workers) t.join();
    server.workers.clear();
    MHD_stop_daemon(server.daemon);
    server.daemon = nullptr;
}

int server_requests_in_flight() {
    std::lock_guard<std::mutex> lock(server.mutex);
    return server.in_flight;
}

// quillby-web against slow clients, as a process on 127.0.0.1 (each run a
// server of its own, bounded in time):
//   - slowloris: 1,000 and 5,000 connections, half of them sending a
//     request's first line and then a header byte every 2 s, half sending
//     nothing, from addresses 127.0.10.1 up (200 each, under the limit per
//     address), opened at once and opened again 100 ms after the server ends
//     one; beside them a fresh client
//     connects every 5 ms, asks for /api/printers and closes. Reported: the
//     fresh clients' time from connect to the whole answer (p50, p99, max;
//     over the whole run and over its first second, while no connection of
//     the attack has waited a second), how many were refused (503) or failed,
//     and the most attack connections open at once that were older than a
//     second (at most the 1,000 the server holds: the others are refused
//     within a second, none waits in the kernel's backlog).
//   - 900 slow readers of print jobs (1.36 MB each, every one another date
//     and model), each reading 8..32 KiB every 100 ms: the server's resident
//     memory at the start, its peak (VmHWM), and a few seconds after the
//     readers are gone; how many read their job whole.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "support/web_process.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p / 100 * static_cast<double>(values.size())));
    return values[i];
}

// Room for the connections of both ends (the server raises its own limit).
bool raise_file_limit(rlim_t wanted) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return false;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    return files.rlim_cur >= wanted;
}

// A non-blocking connection to the server from `source`, begun (connect in progress).
int connect_from(int port, const std::string& source, int receive_buffer = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (receive_buffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool connected(int fd) {
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// The source address of attack connection i: 200 to an address.
std::string attack_address(int i) { return "127.0." + std::to_string(10 + i / 200) + ".1"; }

// --- slowloris ---------------------------------------------------------------

struct Attacker {
    int fd = -1;
    bool open = false;                 // connected, not yet ended by the server
    Clock::time_point opened, next_byte, reopen;
};

struct AttackFigures {
    long connections = 0;              // attack connections opened in all
    long refused_503 = 0;              // ... ended with a 503
    long most_open_past_1s = 0;        // the most open at once that were older than a second
};

const char kSlowStart[] = "GET /api/printers HTTP/1.1\r\nHost: localhost\r\nX-Slow: ";

void run_attack(int port, int count, Clock::time_point start, Clock::time_point end, AttackFigures& out) {
    const int ep = epoll_create1(EPOLL_CLOEXEC);
    std::vector<Attacker> attackers(static_cast<size_t>(count));
    const auto open_one = [&](size_t i, Clock::time_point now) {
        Attacker& a = attackers[i];
        a.fd = connect_from(port, attack_address(static_cast<int>(i)));
        a.open = false;
        if (a.fd < 0) {
            a.reopen = now + std::chrono::milliseconds(100);
            return;
        }
        a.opened = now;
        ++out.connections;
        epoll_event e{};
        e.events = EPOLLOUT | EPOLLIN;
        e.data.u64 = i;
        epoll_ctl(ep, EPOLL_CTL_ADD, a.fd, &e);
    };
    const auto end_one = [&](size_t i, Clock::time_point now) {
        Attacker& a = attackers[i];
        epoll_ctl(ep, EPOLL_CTL_DEL, a.fd, nullptr);
        close(a.fd);
        a.fd = -1;
        a.open = false;
        a.reopen = now + std::chrono::milliseconds(100);
    };
    for (size_t i = 0; i < attackers.size(); ++i) open_one(i, Clock::now());
    std::vector<epoll_event> events(1024);
    auto next_sample = start;
    for (;;) {
        const auto now = Clock::now();
        if (now >= end) break;
        const int n = epoll_wait(ep, events.data(), static_cast<int>(events.size()), 10);
        const auto at = Clock::now();
        for (int k = 0; k < n; ++k) {
            const size_t i = events[static_cast<size_t>(k)].data.u64;
            Attacker& a = attackers[i];
            if (a.fd < 0) continue;
            if (!a.open && (events[static_cast<size_t>(k)].events & EPOLLOUT)) {
                const bool silent = i % 2 == 1;
                if (!connected(a.fd) || (!silent && send(a.fd, kSlowStart, sizeof kSlowStart - 1, MSG_NOSIGNAL) < 0)) {
                    end_one(i, at);
                    continue;
                }
                a.open = true;
                a.next_byte = silent ? end : at + std::chrono::seconds(2);
                epoll_event e{};
                e.events = EPOLLIN;
                e.data.u64 = i;
                epoll_ctl(ep, EPOLL_CTL_MOD, a.fd, &e);
                continue;
            }
            char buffer[4096];
            const ssize_t got = recv(a.fd, buffer, sizeof buffer, 0);
            if (got > 0 && std::strncmp(buffer, "HTTP/1.1 503", std::min<size_t>(12, static_cast<size_t>(got))) == 0)
                ++out.refused_503;
            if (got > 0 || (got < 0 && errno == EAGAIN)) continue;
            end_one(i, at);
        }
        for (size_t i = 0; i < attackers.size(); ++i) {
            Attacker& a = attackers[i];
            if (a.fd < 0 && at >= a.reopen) {
                open_one(i, at);
            } else if (a.open && at >= a.next_byte) {
                send(a.fd, "a", 1, MSG_NOSIGNAL);
                a.next_byte = at + std::chrono::seconds(2);
            }
        }
        if (at >= next_sample) {
            long past = 0;
            for (const Attacker& a : attackers) past += a.fd >= 0 && a.open && at - a.opened >= std::chrono::seconds(1);
            out.most_open_past_1s = std::max(out.most_open_past_1s, past);
            next_sample = at + std::chrono::milliseconds(50);
        }
    }
    for (Attacker& a : attackers)
        if (a.fd >= 0) close(a.fd);
    close(ep);
}

struct Probe {
    double since_start_ms;
    double took_ms;
    int status;   // 200, 503 ...; 0: no answer (reset, closed, or 2 s without one)
};

// One fresh client: connect, ask, read the whole answer, close.
Probe probe(int port, Clock::time_point start) {
    Probe p{ms_between(start, Clock::now()), 0, 0};
    const auto t0 = Clock::now();
    const int fd = connect_from(port, "127.0.250.1");
    if (fd < 0) return p;
    const std::string request = "GET /api/printers HTTP/1.1\r\nHost: localhost\r\n\r\n";
    pollfd w{fd, POLLOUT, 0};
    std::string text;
    size_t need = std::string::npos;
    if (poll(&w, 1, 2000) == 1 && connected(fd) &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        pollfd r{fd, POLLIN, 0};
        while (text.size() < need && poll(&r, 1, 2000) == 1) {
            char buffer[16384];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
            const size_t head_end = text.find("\r\n\r\n");
            const size_t length = text.find("Content-Length: ");
            if (need == std::string::npos && head_end != std::string::npos && length != std::string::npos)
                need = head_end + 4 + std::strtoul(text.c_str() + length + 16, nullptr, 10);
        }
    }
    close(fd);
    if (need != std::string::npos && text.size() >= need) std::sscanf(text.c_str(), "HTTP/1.1 %d", &p.status);
    p.took_ms = ms_between(t0, Clock::now());
    return p;
}

void BM_FreshClientsUnderSlowloris(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (!raise_file_limit(static_cast<rlim_t>(count) + 200)) {
        state.SkipWithError("too few files may be open here");
        return;
    }
    for (auto _ : state) {
        WebServer server = start_web_server();
        if (server.port <= 0) {
            state.SkipWithError("quillby-web did not start");
            return;
        }
        const auto start = Clock::now(), end = start + std::chrono::seconds(7);
        AttackFigures attack;
        std::thread attacker(run_attack, server.port, count, start, end, std::ref(attack));
        std::vector<Probe> probes;
        for (auto next = start; Clock::now() < end; next += std::chrono::milliseconds(5)) {
            std::this_thread::sleep_until(next);
            probes.push_back(probe(server.port, start));
        }
        attacker.join();
        const int stopped = stop_web_server(server);
        std::vector<double> all, first_second;
        long served = 0, refused = 0, failed = 0;
        for (const Probe& p : probes) {
            served += p.status == 200;
            refused += p.status == 503;
            failed += p.status != 200 && p.status != 503;
            if (p.status != 200) continue;
            all.push_back(p.took_ms);
            if (p.since_start_ms < 1000) first_second.push_back(p.took_ms);
        }
        const double p99 = percentile(all, 99);
        state.SetIterationTime(p99 / 1000);
        state.counters["fresh"] = static_cast<double>(probes.size());
        state.counters["served"] = static_cast<double>(served);
        state.counters["refused"] = static_cast<double>(refused);
        state.counters["failed"] = static_cast<double>(failed);
        state.counters["p50_ms"] = percentile(all, 50);
        state.counters["p99_ms"] = p99;
        state.counters["max_ms"] = percentile(all, 100);
        state.counters["p99_1st_s_ms"] = percentile(first_second, 99);
        state.counters["attack_conns"] = static_cast<double>(attack.connections);
        state.counters["attack_503"] = static_cast<double>(attack.refused_503);
        state.counters["open_past_1s_max"] = static_cast<double>(attack.most_open_past_1s);
        const bool met = p99 < 100 && percentile(first_second, 99) < 100 && refused == 0 && failed == 0 &&
                         attack.most_open_past_1s <= 1000 && stopped == 0;
        state.SetLabel(met ? "fresh p99 < 100 ms, none beyond the limit past 1 s"
                           : "MISSED: fresh p99 >= 100 ms, refused or failed, beyond the limit past 1 s, or no clean stop");
    }
}
BENCHMARK(BM_FreshClientsUnderSlowloris)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- slow readers of print jobs ------------------------------------------------

long status_kib(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
    return -1;
}

struct Reader {
    int fd = -1;
    bool sent = false;
    size_t chunk = 0;         // bytes taken every 100 ms
    size_t got = 0;
    size_t need = SIZE_MAX;   // the whole answer, once its head is in
    std::string head;
};

// The models whose print job of a chart is 1.36 MB.
const int kBigModels[] = {6, 44, 49};
constexpr long kPrintBudgetMib = 384;   // the 256 MiB of answers being sent, and room for the rest

void BM_SlowPrintReaders(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (!raise_file_limit(static_cast<rlim_t>(count) + 200)) {
        state.SkipWithError("too few files may be open here");
        return;
    }
    for (auto _ : state) {
        WebServer server = start_web_server();
        if (server.port <= 0) {
            state.SkipWithError("quillby-web did not start");
            return;
        }
        // The starting figure: the server as it is after a first page and chart.
        for (const char* path : {"/", "/chart.png?place-id=7,4,6&date=06-21"}) {
            const int fd = connect_from(server.port, "127.0.250.1");
            pollfd w{fd, POLLOUT, 0};
            poll(&w, 1, 2000);
            const std::string request = std::string("GET ") + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
            send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            pollfd r{fd, POLLIN, 0};
            char buffer[65536];
            while (poll(&r, 1, 2000) == 1 && recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
            close(fd);
        }
        const long start_kib = status_kib(server.pid, "VmRSS:");
        std::vector<Reader> readers(static_cast<size_t>(count));
        for (size_t i = 0; i < readers.size(); ++i) {
            readers[i].fd = connect_from(server.port, attack_address(static_cast<int>(i) + 1000), 16384);
            readers[i].chunk = 8192 + (i % 4) * 8192;
        }
        const auto start = Clock::now(), deadline = start + std::chrono::seconds(40);
        long whole = 0, cut = 0;
        size_t left = readers.size();
        std::vector<char> buffer(32768);
        while (left > 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (size_t i = 0; i < readers.size(); ++i) {
                Reader& r = readers[i];
                if (r.fd < 0) continue;
                if (!r.sent) {
                    if (!connected(r.fd)) continue;
                    char date[6];
                    std::snprintf(date, sizeof date, "%02zu-%02zu", 1 + i / 28 % 12, 1 + i % 28);
                    const std::string request = "GET /print?place-id=7,4,6&date=" + std::string(date) +
                                                "&model=" + std::to_string(kBigModels[i / 336 % 3]) +
                                                " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
                    r.sent = send(r.fd, request.data(), request.size(), MSG_NOSIGNAL) > 0;
                    continue;
                }
                const ssize_t n = recv(r.fd, buffer.data(), r.chunk, MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
                if (n > 0) {
                    if (r.need == SIZE_MAX) {
                        r.head.append(buffer.data(), std::min<size_t>(static_cast<size_t>(n), 4096));
                        const size_t end = r.head.find("\r\n\r\n"), length = r.head.find("Content-Length: ");
                        if (end != std::string::npos && length != std::string::npos)
                            r.need = end + 4 + std::strtoul(r.head.c_str() + length + 16, nullptr, 10);
                    }
                    r.got += static_cast<size_t>(n);
                    if (r.got < r.need) continue;
                }
                (r.need != SIZE_MAX && r.got >= r.need ? whole : cut) += 1;
                close(r.fd);
                r.fd = -1;
                --left;
            }
        }
        for (Reader& r : readers)
            if (r.fd >= 0) close(r.fd);
        const double read_s = std::chrono::duration<double>(Clock::now() - start).count();
        const long peak_kib = status_kib(server.pid, "VmHWM:");
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const long after_kib = status_kib(server.pid, "VmRSS:");
        const int stopped = stop_web_server(server);
        state.SetIterationTime(read_s);
        state.counters["start_MB"] = static_cast<double>(start_kib) / 1024;
        state.counters["peak_MB"] = static_cast<double>(peak_kib) / 1024;
        state.counters["after_3s_MB"] = static_cast<double>(after_kib) / 1024;
        state.counters["read_whole"] = static_cast<double>(whole);
        state.counters["cut_off"] = static_cast<double>(cut + static_cast<long>(left));
        const bool met = peak_kib >= 0 && peak_kib < kPrintBudgetMib * 1024 && after_kib - start_kib < 50 * 1024 &&
                         stopped == 0;
        state.SetLabel(met ? "peak under " + std::to_string(kPrintBudgetMib) + " MiB, back within 50 MB"
                           : "MISSED: peak over " + std::to_string(kPrintBudgetMib) +
                                 " MiB, not back within 50 MB, or no clean stop");
    }
}
BENCHMARK(BM_SlowPrintReaders)->Arg(900)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

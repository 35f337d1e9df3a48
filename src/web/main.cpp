// quillby-web: the predictions, the chart and the print jobs over HTTP, with
// the page that shows them.
#include <gnutls/crypto.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pc/clock.h"
#include "pc/zone.h"
#include "places/current.h"
#include "answers/formats.h"
#include "web/listen.h"
#include "web/routes.h"
#include "web/server.h"
#include "web/site_search.h"
#include "web/tls.h"

namespace {

// The longest answer (a year's calendar) takes under 0.1 s. After the grace, work
// not yet begun is answered 503, so the exit comes well within 2 s.
constexpr int kStopGraceMs = 1000;

const char* const kUsage =
    "usage: quillby-web [--listen ADDR:PORT] [--threads N] [--cache-mib N] [--header-timeout S]\n"
    "                   [--tls-cert FILE --tls-key FILE] | --help | --version\n";

void print_help() {
    std::printf("%s\n", kUsage);
    std::printf(
        "Serves the Quillby page and its API over HTTP: the predictions, the chart\n"
        "and the print jobs of quillby-predict, the same bytes for the same request.\n\n"
        "Options:\n"
        "  --listen ADDR:PORT   the address to listen on, IPv4 or [IPv6] (default\n"
        "                       127.0.0.1:8080; port 0: any free port)\n"
        "  --threads N          threads answering requests, 1..1024 (default: one per core)\n"
        "  --cache-mib N        MiB of answers kept for repeated requests, 0..65536\n"
        "                       (default 256; 0 keeps none; print jobs are never kept)\n"
        "  --header-timeout S   seconds from a request's first byte to the end of its\n"
        "                       header, 1..600 (default 5); later, 408 and closed\n"
        "  --tls-cert FILE      serve HTTPS with this certificate chain (PEM) ...\n"
        "  --tls-key FILE       ... and its private key (PEM); both or neither\n"
        "  --help               print this help\n"
        "  --version            print the version\n\n"
        "SIGTERM or SIGINT: the requests in flight are finished, then it exits 0.\n"
        "SIGHUP: the certificate and key are read again (connections made with the old\n"
        "ones go on); when they can't be used, one line says why and the old ones stay.\n"
        "Exit status: 0 stopped, 1 the address could not be bound or the certificate\n"
        "not used, 2 bad arguments.\n");
}

int usage_error(const std::string& error) {
    std::fprintf(stderr, "quillby-web: %s; see --help\n", error.c_str());
    return 2;
}

bool parse_count(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::strtol(text.c_str(), nullptr, 10);
    return value >= low && value <= high;
}

// Room for the connections: the soft limit of open files raised to the hard one.
void raise_file_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Adds a file's bytes to the hash; false when it can't be read.
bool hash_file(gnutls_hash_hd_t hash, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<char> chunk(1 << 20);
    size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), f)) > 0) gnutls_hash(hash, chunk.data(), n);
    const bool read = !std::ferror(f);
    std::fclose(f);
    return read;
}

// The name of this build's answers (12 hex digits): a hash (SHA-256) of what
// they follow from besides the query: the program's own bytes (its code and
// compiled-in data), TZ (the clock of the database's places) and the zone
// database (its tzdata.zi, which changes with it). The same at every start
// of the same program on the same machine, so a browser keeps the answers it
// was given across restarts; another after any change. Where the program
// can't be read, a name of this start alone; "" when no hash can be made
// (the page then asks the plain paths).
std::string program_build_id() {
    gnutls_hash_hd_t hash;
    if (gnutls_hash_init(&hash, GNUTLS_DIG_SHA256) < 0) return "";
    if (!hash_file(hash, "/proc/self/exe")) {
        std::fprintf(stderr, "quillby-web: can't read /proc/self/exe (%s): the page's answers are named for this start only\n",
                     std::strerror(errno));
        const std::string start = std::to_string(std::time(nullptr)) + "/" + std::to_string(getpid());
        gnutls_hash(hash, start.data(), start.size());
    }
    const char* tz = clock_user_tz();
    const std::string clock = tz ? std::string("TZ=") + tz : "TZ unset";
    gnutls_hash(hash, clock.c_str(), clock.size() + 1);
    hash_file(hash, zone_database_dir() + "/tzdata.zi");
    unsigned char digest[32];
    gnutls_hash_deinit(hash, digest);
    char text[13];
    for (int i = 0; i < 6; ++i) std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return text;
}

// What the command line asks for.
struct WebOptions {
    std::string listen_text = "127.0.0.1:8080";
    ServerSettings settings = default_server_settings();
    long cache_mib = 256;
    std::string tls_cert, tls_key;
    bool tls = false;
};

// Applies option `arg` with its value. False with the usage error's text.
bool apply_option(const std::string& arg, const std::string& value, WebOptions& o, std::string& error) {
    const auto refuse = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    long n = 0;
    if (arg == "--listen") {
        o.listen_text = value;
    } else if (arg == "--threads") {
        if (!parse_count(value, 1, 1024, n)) return refuse("--threads wants 1..1024, got " + quoted(value));
        o.settings.threads = static_cast<int>(n);
    } else if (arg == "--header-timeout") {
        if (!parse_count(value, 1, 600, n))
            return refuse("--header-timeout wants 1..600 seconds, got " + quoted(value));
        o.settings.header_timeout_s = static_cast<unsigned>(n);
    } else if (arg == "--tls-cert" || arg == "--tls-key") {
        if (value.empty()) return refuse(arg + " needs a file");
        (arg == "--tls-cert" ? o.tls_cert : o.tls_key) = value;
    } else {
        if (!parse_count(value, 0, 65536, n)) return refuse("--cache-mib wants 0..65536, got " + quoted(value));
        o.cache_mib = n;
    }
    return true;
}

// Reads the command line into `o`. -1 to go on, else the exit status (after
// --help or --version, or a usage error said).
int read_options(int argc, char** argv, WebOptions& o) {
    const char* const names[] = {"--listen", "--threads", "--cache-mib", "--header-timeout", "--tls-cert", "--tls-key"};
    bool seen[std::size(names)] = {};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value, error;
        const size_t eq = arg.find('=');
        const bool inline_value = arg.rfind("--", 0) == 0 && eq != std::string::npos;
        if (inline_value) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            if (inline_value) return usage_error(arg + " takes no value");
            if (arg == "--version")
                std::printf("quillby-web %s\n", QB_VERSION);
            else
                print_help();
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        size_t k = 0;
        while (k < std::size(names) && arg != names[k]) ++k;
        if (k == std::size(names)) return usage_error("unknown argument " + quoted(argv[i]));
        if (seen[k]) return usage_error(arg + " given twice");
        seen[k] = true;
        if (!inline_value) {
            if (i + 1 >= argc) return usage_error(arg + " needs a value");
            value = argv[++i];
        }
        if (!apply_option(arg, value, o, error)) return usage_error(error);
    }
    const bool cert = seen[4], key = seen[5];
    if (cert != key) return usage_error(cert ? "--tls-cert needs --tls-key" : "--tls-key needs --tls-cert");
    o.tls = cert;
    return -1;
}

// Signals are taken by sigwait; every thread started after this inherits the
// mask. Returns the set waited for.
sigset_t take_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return signals;
}

// Waits for SIGTERM or SIGINT; each SIGHUP meanwhile reads the certificate again.
void wait_for_stop(const sigset_t& signals, const WebOptions& o, TlsServer& tls) {
    int signal_number = 0;
    std::string error;
    while (sigwait(&signals, &signal_number) == 0 && signal_number == SIGHUP) {
        if (!o.tls) continue;
        if (tls.load(o.tls_cert, o.tls_key, error))
            std::printf("quillby-web: certificate read again from %s\n", o.tls_cert.c_str());
        else
            std::fprintf(stderr, "quillby-web: SIGHUP: can't use the certificate, the old one stays: %s\n", error.c_str());
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    WebOptions o;
    if (const int status = read_options(argc, argv, o); status >= 0) return status;
    ListenAddress address;
    std::string error;
    if (!parse_listen_address(o.listen_text, address, error)) return usage_error(error);
    TlsServer tls;
    if (o.tls) {
        if (!tls.load(o.tls_cert, o.tls_key, error)) {
            std::fprintf(stderr, "quillby-web: can't use the certificate: %s\n", error.c_str());
            return 1;
        }
        o.settings.tls = &tls;
    }
    // Big answers (charts, print jobs) get memory of their own from the
    // system and give it back when sent; without a fixed threshold glibc
    // raises it after the first big free and keeps such memory in its heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    const sigset_t signals = take_signals();
    raise_file_limit();

    // Built once, before any thread reads them, and before the port is bound:
    // a copy that starts again behind a balancer takes connections only once
    // it can answer them (the name search's tables take some milliseconds).
    clock_read_tz();
    database_places();
    build_lookup_tables();
    const std::string program_build = program_build_id();
    const int fd = open_listen_socket(address, o.listen_text, error);
    if (fd < 0) {
        std::fprintf(stderr, "quillby-web: can't listen on %s\n", error.c_str());
        return 1;
    }
    routes_init(static_cast<size_t>(o.cache_mib) << 20, program_build);
    const std::string bound = socket_address_text(fd);
    if (!server_start(fd, o.settings, error)) {
        std::fprintf(stderr, "quillby-web: %s\n", error.c_str());
        return 1;
    }
    std::printf("quillby-web: listening on %s://%s/\n", o.tls ? "https" : "http", bound.c_str());
    std::fflush(stdout);
    wait_for_stop(signals, o, tls);
    server_stop(kStopGraceMs);
    return 0;
}

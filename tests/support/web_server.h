#pragma once
// The built quillby-web run as a program (support/web_process.h) and two
// clients: libcurl for ordinary requests (HTTPS too, with a certificate made
// by openssl), a plain socket for requests no client would send.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/tool_run.h"
#include "support/web_process.h"

struct HttpReply {
    long status = 0;
    std::map<std::string, std::string> headers;   // names in lower case
    std::string body;
    std::string error;                            // libcurl's, when the request failed
    // A header's value, "" when it wasn't sent.
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? "" : found->second;
    }
};

inline size_t curl_body(char* data, size_t size, size_t count, void* reply) {
    static_cast<HttpReply*>(reply)->body.append(data, size * count);
    return size * count;
}

inline size_t curl_header(char* data, size_t size, size_t count, void* reply) {
    const std::string line(data, size * count);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon), value = line.substr(colon + 1);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of("\r\n") + 1);
        static_cast<HttpReply*>(reply)->headers[name] = value;
    }
    return size * count;
}

// GET http://127.0.0.1:<port><target>, the target sent as given.
inline HttpReply http_get(int port, const std::string& target, const std::vector<std::string>& headers = {},
                          const char* method = nullptr) {
    HttpReply reply;
    CURL* curl = curl_easy_init();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + target;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, curl_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, curl_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    if (method) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    curl_slist* list = nullptr;
    for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) reply.error = curl_easy_strerror(code);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return reply;
}

// The program's build the page at "/" names (its <meta name="quillby-program">),
// under which the page asks for answers; "" for none.
inline std::string program_build_of(int port) {
    const std::string page = http_get(port, "/").body;
    const std::string mark = "<meta name=\"quillby-program\" content=\"";
    const size_t at = page.find(mark);
    if (at == std::string::npos) return "";
    const size_t end = page.find('"', at + mark.size());
    return end == std::string::npos ? "" : page.substr(at + mark.size(), end - at - mark.size());
}

// A self-signed certificate for localhost and 127.0.0.1 made by openssl, and
// its key: dir/name.crt and dir/name.key.
inline bool make_certificate(const std::filesystem::path& dir, const std::string& name) {
    const ToolRun run = run_command(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN=" + name +
        " -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" + (dir / (name + ".key")).string() +
        "' -out '" + (dir / (name + ".crt")).string() + "' 2>&1");
    return run.status == 0;
}

// GET over HTTPS on `curl` (kept between calls: its connection too), trusting `ca` alone.
inline HttpReply https_get(CURL* curl, int port, const std::string& target, const std::filesystem::path& ca) {
    HttpReply reply;
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + target;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, curl_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, curl_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) reply.error = curl_easy_strerror(code);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

// A connected socket to the server, -1 on failure.
inline int connect_web(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What arrives on a connection until the server closes it, or until nothing
// has come for `wait_ms`.
inline std::string receive_until_closed(int fd, int wait_ms) {
    std::string text;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, wait_ms) > 0) {
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// Sends `request` as it is on a new connection and reads until the server
// closes it (at most 10 s); the status of the answer's first line, 0 for none.
inline int raw_status(int port, const std::string& request, std::string* answer = nullptr) {
    const int fd = connect_web(port);
    if (fd < 0) return 0;
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;   // the server may answer and close before all is sent
        sent += static_cast<size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    const std::string text = receive_until_closed(fd, 10000);
    close(fd);
    if (answer) *answer = text;
    int status = 0;
    return std::sscanf(text.c_str(), "HTTP/1.%*d %d", &status) == 1 ? status : 0;
}

// The resident memory of a process in KiB (VmRSS), -1 when unknown.
inline long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// A query value %-encoded.
inline std::string url_encoded(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == ',') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The server for the tests of one suite.
class WebTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        server_ = start_web_server({"--threads", "4"});
        ASSERT_GT(server_.port, 0) << "quillby-web did not start: " << server_.first_line;
    }
    static void TearDownTestSuite() { EXPECT_EQ(stop_web_server(server_), 0); }
    static HttpReply get(const std::string& target, const std::vector<std::string>& headers = {}) {
        return http_get(server_.port, target, headers);
    }
    static int port() { return server_.port; }
    static pid_t pid() { return server_.pid; }
    static inline WebServer server_;
};

#include "web/listen.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "answers/formats.h"

namespace {

bool parse_port(const std::string& text, uint16_t& port) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

bool parse_listen_address(const std::string& text, ListenAddress& out, std::string& error) {
    out = ListenAddress{};
    const size_t colon = text.rfind(':');
    uint16_t port = 0;
    if (colon == std::string::npos || !parse_port(text.substr(colon + 1), port)) {
        error = "--listen wants ADDR:PORT (an IPv4 address or [IPv6], a port 0..65535), got " + quoted(text);
        return false;
    }
    const std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        if (inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &a.sin6_addr) == 1) {
            std::memcpy(&out.address, &a, sizeof a);
            out.length = sizeof a;
            return true;
        }
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        if (inet_pton(AF_INET, host.c_str(), &a.sin_addr) == 1) {
            std::memcpy(&out.address, &a, sizeof a);
            out.length = sizeof a;
            return true;
        }
    }
    error = "--listen: " + quoted(host) + " is not an IPv4 address or an IPv6 address in brackets";
    return false;
}

int open_listen_socket(const ListenAddress& address, const std::string& text, std::string& error) {
    const int family = address.address.ss_family;
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = text + ": " + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0 ||
        listen(fd, SOMAXCONN) != 0) {
        error = text + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

std::string socket_address_text(int fd) {
    sockaddr_storage a{};
    socklen_t length = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) return "?";
    char host[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        inet_ntop(AF_INET6, &v6->sin6_addr, host, sizeof host);
        return "[" + std::string(host) + "]:" + std::to_string(ntohs(v6->sin6_port));
    }
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
    inet_ntop(AF_INET, &v4->sin_addr, host, sizeof host);
    return std::string(host) + ":" + std::to_string(ntohs(v4->sin_port));
}

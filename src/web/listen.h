#pragma once
// The address the server listens on: "ADDR:PORT" with an IPv4 address or an
// IPv6 one in brackets ("127.0.0.1:8080", "[::1]:8080"), and its socket.
#include <sys/socket.h>

#include <string>

struct ListenAddress {
    sockaddr_storage address;
    socklen_t length;
};

// Reads "ADDR:PORT" (port 0..65535; 0 lets the system choose). False with a
// one-line reason.
bool parse_listen_address(const std::string& text, ListenAddress& out, std::string& error);

// A socket bound to the address and listening, or -1 with the reason (e.g.
// "127.0.0.1:8080: Address already in use").
int open_listen_socket(const ListenAddress& address, const std::string& text, std::string& error);

// "ADDR:PORT" of a bound socket (the port the system chose for 0).
std::string socket_address_text(int fd);

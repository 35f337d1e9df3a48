#pragma once
// TLS for quillby-web through GnuTLS: a certificate and its key read from
// PEM files, swapped for new ones on a reload while connections made with
// the old ones go on with them; one server session per accepted socket,
// non-blocking, offering HTTP/1.1 by ALPN.
#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>

struct TlsCredentials;   // a certificate chain and its key, shared by the sessions made with them

class TlsServer {
public:
    TlsServer() = default;
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;
    ~TlsServer();

    // Reads the certificate chain and the key (PEM) and checks that they
    // belong together; on a reload, new sessions use them from then on. False
    // with a one-line reason, the credentials in use unchanged.
    bool load(const std::string& cert_file, const std::string& key_file, std::string& error);

    // The credentials for a new session.
    std::shared_ptr<TlsCredentials> current() const;

private:
    friend class TlsSession;
    mutable std::mutex mutex_;
    std::shared_ptr<TlsCredentials> credentials_;
    std::string ticket_key_;   // the session tickets' key, made once
};

enum class TlsStep { done, want_read, want_write, failed };

// One server session on a non-blocking socket.
class TlsSession {
public:
    TlsSession(const TlsServer& server, int fd);
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;
    ~TlsSession();

    bool ok() const { return session_ != nullptr; }
    TlsStep handshake();
    // Like recv/send: bytes moved, 0 for the peer's close (recv), -1 with
    // `step` saying whether to wait for reading, for writing, or give up.
    ssize_t recv(char* buffer, size_t size, TlsStep& step);
    ssize_t send(const char* data, size_t size, TlsStep& step);
    // Bytes already decrypted and waiting to be read.
    size_t pending() const;
    // A close_notify, without waiting for the peer's.
    void bye();

private:
    std::shared_ptr<TlsCredentials> credentials_;   // kept while the session lives
    void* session_ = nullptr;                        // gnutls_session_t
    size_t unsent_ = 0;                              // a send that must be repeated
};

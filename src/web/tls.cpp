/*
 * Builds credentials from PEM files and runs non-blocking GnuTLS server sessions with them. A load
 * replaces the shared credentials under a mutex; a session takes its own reference when made, so a
 * reload doesn't disturb it. The caller checks ok() first, since the other calls need a session,
 * then repeats handshake() until it is done before moving data. A call that would block returns a
 * TlsStep naming the readiness to wait for.
 */
#include "web/tls.h"

#include <gnutls/gnutls.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

struct TlsCredentials {
    gnutls_certificate_credentials_t certificate = nullptr;
    ~TlsCredentials() {
        if (certificate) gnutls_certificate_free_credentials(certificate);
    }
};

namespace {

bool read_file(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

gnutls_session_t as_session(void* s) { return static_cast<gnutls_session_t>(s); }

// The direction is 1 when GnuTLS was interrupted writing and 0 when reading; a handshake can need
// either. Other codes all count as failed, GnuTLS's non-fatal ones included.
TlsStep step_of(gnutls_session_t session, int result) {
    if (result == GNUTLS_E_AGAIN || result == GNUTLS_E_INTERRUPTED)
        return gnutls_record_get_direction(session) ? TlsStep::want_write : TlsStep::want_read;
    return TlsStep::failed;
}

}  // namespace

TlsServer::~TlsServer() = default;

bool TlsServer::load(const std::string& cert_file, const std::string& key_file, std::string& error) {
    std::string cert_pem, key_pem;
    if (!read_file(cert_file, cert_pem, error) || !read_file(key_file, key_pem, error)) return false;
    auto credentials = std::make_shared<TlsCredentials>();
    if (gnutls_certificate_allocate_credentials(&credentials->certificate) != GNUTLS_E_SUCCESS) {
        error = "no memory for the TLS credentials";
        return false;
    }
    const gnutls_datum_t cert{reinterpret_cast<unsigned char*>(cert_pem.data()), static_cast<unsigned>(cert_pem.size())};
    const gnutls_datum_t key{reinterpret_cast<unsigned char*>(key_pem.data()), static_cast<unsigned>(key_pem.size())};
    const int result =
        gnutls_certificate_set_x509_key_mem2(credentials->certificate, &cert, &key, GNUTLS_X509_FMT_PEM, nullptr, 0);
    if (result < 0) {
        error = cert_file + " and " + key_file + ": " + gnutls_strerror(result);
        return false;
    }
    // Reading and parsing come before the lock, so new sessions aren't held up by them, and a
    // failure above leaves the old credentials in place.
    std::lock_guard<std::mutex> lock(mutex_);
    // The key is kept across reloads, so tickets handed out earlier can still be read. If making
    // it fails, the load still succeeds and sessions go without tickets.
    if (ticket_key_.empty()) {
        gnutls_datum_t ticket{};
        if (gnutls_session_ticket_key_generate(&ticket) == GNUTLS_E_SUCCESS) {
            ticket_key_.assign(reinterpret_cast<const char*>(ticket.data), ticket.size);
            gnutls_memset(ticket.data, 0, ticket.size);
            gnutls_free(ticket.data);
        }
    }
    credentials_ = std::move(credentials);
    return true;
}

std::shared_ptr<TlsCredentials> TlsServer::current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return credentials_;
}

TlsSession::TlsSession(const TlsServer& server, int fd) : credentials_(server.current()) {
    gnutls_session_t session = nullptr;
    if (!credentials_ || gnutls_init(&session, GNUTLS_SERVER | GNUTLS_NONBLOCK | GNUTLS_NO_SIGNAL) != GNUTLS_E_SUCCESS)
        return;
    static const char kHttp11[] = "http/1.1";
    const gnutls_datum_t alpn{reinterpret_cast<unsigned char*>(const_cast<char*>(kHttp11)), sizeof kHttp11 - 1};
    bool ok = gnutls_set_default_priority(session) == GNUTLS_E_SUCCESS &&
              gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials_->certificate) == GNUTLS_E_SUCCESS &&
              gnutls_alpn_set_protocols(session, &alpn, 1, 0) == GNUTLS_E_SUCCESS;
    if (ok && !server.ticket_key_.empty()) {
        const gnutls_datum_t ticket{reinterpret_cast<unsigned char*>(const_cast<char*>(server.ticket_key_.data())),
                                    static_cast<unsigned>(server.ticket_key_.size())};
        gnutls_session_ticket_enable_server(session, &ticket);
    }
    if (!ok) {
        gnutls_deinit(session);
        return;
    }
    gnutls_certificate_server_set_request(session, GNUTLS_CERT_IGNORE);
    gnutls_transport_set_int(session, fd);
    // Set last, so ok() is true only for a fully configured session; the earlier returns leave it
    // null.
    session_ = session;
}

TlsSession::~TlsSession() {
    // This runs before credentials_ is released, as it must: the GnuTLS session holds only a
    // pointer to them. The socket isn't closed here.
    if (session_) gnutls_deinit(as_session(session_));
}

TlsStep TlsSession::handshake() {
    const int result = gnutls_handshake(as_session(session_));
    return result == GNUTLS_E_SUCCESS ? TlsStep::done : step_of(as_session(session_), result);
}

ssize_t TlsSession::recv(char* buffer, size_t size, TlsStep& step) {
    const ssize_t n = gnutls_record_recv(as_session(session_), buffer, size);
    if (n >= 0) return n;
    // A connection cut without a close_notify is a failure, not the 0 of a proper close, so a
    // truncated stream can't pass for a whole one.
    step = n == GNUTLS_E_PREMATURE_TERMINATION ? TlsStep::failed : step_of(as_session(session_), static_cast<int>(n));
    return -1;
}

ssize_t TlsSession::send(const char* data, size_t size, TlsStep& step) {
    // A send that would have blocked is repeated with no data, as GnuTLS asks;
    // it then stands for the bytes it took the first time.
    const bool again = unsent_ != 0;
    const ssize_t n = again ? gnutls_record_send(as_session(session_), nullptr, 0)
                            : gnutls_record_send(as_session(session_), data, size);
    if (n >= 0) {
        const ssize_t moved = again ? static_cast<ssize_t>(unsent_) : n;
        unsent_ = 0;
        return moved;
    }
    step = step_of(as_session(session_), static_cast<int>(n));
    // The first size is kept if the repeat blocks too. A send of 1000 bytes that blocks stores
    // 1000, and the next call that goes through returns 1000, whatever data and size it was given.
    if (step != TlsStep::failed && !again) unsent_ = size;
    return -1;
}

// These bytes have already left the socket, so waiting for it to become readable could miss them.
size_t TlsSession::pending() const { return gnutls_record_check_pending(as_session(session_)); }

void TlsSession::bye() { gnutls_bye(as_session(session_), GNUTLS_SHUT_WR); }

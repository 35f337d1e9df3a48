#pragma once
// The head of an HTTP/1.1 request read strictly, as RFC 9112 has it: the
// request line and the header fields, line by line as they arrive, refused
// with their status as soon as they can't be right (an over-long line at
// once, not when it ends). What the server does with a request it can read
// is its own business; this only says what was sent.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "web/query.h"

struct HeadLimits {
    size_t line_bytes;    // the request line, its line end included (414 beyond)
    size_t head_bytes;    // the whole head (431 beyond)
    size_t field_count;   // header fields (431 beyond)
};

struct RequestHead {
    std::string method;
    std::string target;     // as sent
    std::string path;       // of the target, still %-encoded ("/" for an absolute form without one)
    std::string query;      // after '?', still %-encoded; empty for none
    int minor_version = 1;  // HTTP/1.0 or HTTP/1.1 (a later 1.x reads as 1.1)
    bool keep_alive = true; // no "Connection: close" (HTTP/1.0: "Connection: keep-alive")
    bool body = false;      // a body follows: Content-Length above 0, or chunked
    std::vector<std::pair<std::string, std::string>> fields;   // names in lower case, values trimmed

    // The value of a field sent once; empty when it wasn't sent.
    std::string field(std::string_view name) const;
};

enum class HeadState { incomplete, complete, refused };

struct HeadRead {
    HeadState state = HeadState::incomplete;
    size_t length = 0;        // complete: bytes of the head, its empty line included
    int status = 0;           // refused: 400, 414, 431, 501, 505
    std::string message;      // refused: why, one line
};

// Reads one request head from the bytes received for it so far (always the
// same buffer, growing); each call goes on where the last stopped. After
// `complete`, head() is the request; after `refused`, the connection is to be
// closed once the refusal is sent.
class RequestHeadReader {
public:
    explicit RequestHeadReader(const HeadLimits& limits) : limits_(limits) {}
    HeadRead read(std::string_view bytes);
    const RequestHead& head() const { return head_; }
    // Ready for the next request on the connection.
    void reset();

private:
    HeadRead refuse(int status, std::string message);
    HeadRead line(std::string_view text);
    HeadRead finish(size_t length);

    HeadLimits limits_;
    RequestHead head_;
    size_t next_ = 0;          // where the next line begins
    bool request_line_ = false;
    bool started_ = false;     // a byte other than a leading empty line came
};

// The parameters of a query ("a=1&b" -> a: "1", b: ""), %XX and '+' decoded;
// more than `limit` of them is false.
bool query_parameters(std::string_view query, size_t limit, std::vector<QueryParam>& out);
// %XX decoded ('+' stays); a '%' without two hex digits is kept as it is.
std::string percent_decoded(std::string_view text);

/*
 * Parses request heads incrementally and splits query strings into decoded parameters. read() cuts
 * the growing buffer into lines and passes them to line(), which stores the request line first and
 * then the fields in head_; the empty line leads to finish(), which judges the fields together and
 * decides on body and keep-alive. The position and the flags live in the reader between calls, so
 * the caller hands over the same bytes from their start each time, and calls reset() before
 * another request. Decoding the query is a separate step, since the head keeps its target encoded.
 */
#include "web/http_head.h"

#include <algorithm>
#include <cctype>

namespace {

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 0x7f can have.
bool is_tchar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_token(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return is_tchar(static_cast<unsigned char>(c)); });
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips spaces and tabs only. The result is a view into the caller's bytes, so it lives no longer
// than they do.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The comma-separated members of a list field, trimmed and in lower case;
// empty members dropped.
std::vector<std::string> list_members(std::string_view value) {
    std::vector<std::string> out;
    size_t start = 0;
    // The bound is <= so that an empty value or a trailing comma still gives one last, empty
    // member, which is then dropped. After the final member start becomes size + 1, which ends the
    // loop. "close, TE" gives "close" and "te".
    while (start <= value.size()) {
        size_t end = value.find(',', start);
        if (end == std::string_view::npos) end = value.size();
        const std::string_view member = trimmed(value.substr(start, end - start));
        if (!member.empty()) out.push_back(lower(member));
        start = end + 1;
    }
    return out;
}

// A Host value: uri-host [":" port], its bytes those of a registered name,
// an IP literal in brackets or an IPv4 address.
bool valid_host(std::string_view host) {
    if (host.empty()) return false;
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) &&
            std::string_view("-._~%!$&'()*+,;=:[]").find(c) == std::string_view::npos)
            return false;
    return true;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Compares exactly, so the name must be given in lower case, as line() stores them. Of a repeated
// field the first value is returned, and a field sent empty looks the same as one not sent.
std::string RequestHead::field(std::string_view name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return "";
}

// The limits stay. As next_ goes back to 0, the next read() needs a buffer that begins at the new
// request, with the finished one removed.
void RequestHeadReader::reset() {
    head_ = RequestHead{};
    next_ = 0;
    request_line_ = false;
    started_ = false;
}

HeadRead RequestHeadReader::refuse(int status, std::string message) {
    HeadRead r;
    r.state = HeadState::refused;
    r.status = status;
    r.message = std::move(message);
    return r;
}

// Offsets count from the start of the buffer, so it may be reallocated between calls as long as
// its earlier bytes stay in place. An unfinished line leaves next_ where it was and is looked at
// again from its beginning.
HeadRead RequestHeadReader::read(std::string_view bytes) {
    for (;;) {
        const size_t lf = bytes.find('\n', next_);
        if (lf == std::string_view::npos) {
            // A line still coming is refused as soon as it is too long.
            if (!request_line_ && bytes.size() >= limits_.line_bytes)
                return refuse(414, "the request line is longer than " + std::to_string(limits_.line_bytes) + " bytes");
            if (request_line_ && bytes.size() >= limits_.head_bytes)
                return refuse(431, "the request's header is longer than " + std::to_string(limits_.head_bytes) + " bytes");
            return HeadRead{};
        }
        // A line that arrives whole is held to the same limit as one still coming. With a limit of
        // 100, a line feed at index 99 passes and one at index 100 is refused; 100 bytes without a
        // line feed are refused too, since the line could only end beyond them. Skipped empty
        // lines count as well.
        if (!request_line_ && lf + 1 > limits_.line_bytes)
            return refuse(414, "the request line is longer than " + std::to_string(limits_.line_bytes) + " bytes");
        if (lf + 1 > limits_.head_bytes)
            return refuse(431, "the request's header is longer than " + std::to_string(limits_.head_bytes) + " bytes");
        size_t end = lf;
        // A lone line feed also ends a line. The test against next_ keeps an empty line from
        // looking at a byte before its own start, which at offset 0 would lie outside the buffer.
        if (end > next_ && bytes[end - 1] == '\r') --end;
        const std::string_view text = bytes.substr(next_, end - next_);
        next_ = lf + 1;
        if (!request_line_) {
            if (text.empty() && !started_) continue;   // empty lines before a request are ignored
            started_ = true;
            HeadRead r = line(text);
            if (r.state == HeadState::refused) return r;
            request_line_ = true;
            continue;
        }
        // next_ is already past the empty line, so the length reported is also the offset where a
        // body or the next request begins.
        if (text.empty()) return finish(next_);
        HeadRead r = line(text);
        if (r.state == HeadState::refused) return r;
    }
}

// One line of the head: the request line first, then a field line.
HeadRead RequestHeadReader::line(std::string_view text) {
    if (!request_line_) {
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c == 0x7f) return refuse(400, "a control byte in the request line");
            if (c >= 0x80) return refuse(400, "a byte that isn't ASCII in the request line (send it %-encoded)");
        }
        const size_t sp1 = text.find(' ');
        const size_t sp2 = sp1 == std::string_view::npos ? sp1 : text.find(' ', sp1 + 1);
        // Exactly two spaces are required: "GET / HTTP/1.1" has them at 3 and 5. With no first
        // space sp2 is npos too, so one test covers both absences.
        if (sp2 == std::string_view::npos || text.find(' ', sp2 + 1) != std::string_view::npos)
            return refuse(400, "the request line is not METHOD TARGET HTTP/1.1, one space between each");
        const std::string_view method = text.substr(0, sp1), target = text.substr(sp1 + 1, sp2 - sp1 - 1),
                               version = text.substr(sp2 + 1);
        if (!is_token(method)) return refuse(400, "the request's method is not a word");
        if (target.empty()) return refuse(400, "the request line has no target");
        // The length is tested first so that the fixed positions exist: in "HTTP/1.1" the major
        // digit is at 5, the dot at 6 and the minor digit at 7.
        if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || !std::isdigit(static_cast<unsigned char>(version[5])) ||
            version[6] != '.' || !std::isdigit(static_cast<unsigned char>(version[7])))
            return refuse(400, "the request line does not end in an HTTP version (HTTP/1.1)");
        // A well-formed version with another major number gets 505 rather than 400, so "HTTP/2.0"
        // is told apart from a malformed line.
        if (version[5] != '1') return refuse(505, "HTTP/" + std::string(version.substr(5)) + " is not served here; HTTP/1.1 is");
        head_.method = std::string(method);
        head_.target = std::string(target);
        head_.minor_version = version[7] == '0' ? 0 : 1;
        // The target: origin form (/path?query), or absolute form
        // (http://host/path?query, as a proxy would send it).
        std::string_view rest = target;
        if (rest.front() != '/') {
            const size_t scheme_end = rest.find("://");
            const std::string scheme = scheme_end == std::string_view::npos ? "" : lower(rest.substr(0, scheme_end));
            if (scheme != "http" && scheme != "https") {
                if (rest == "*") {
                    head_.path = "*";
                    return HeadRead{};
                }
                return refuse(400, "the request's target is neither /path nor http://host/path");
            }
            rest.remove_prefix(scheme_end + 3);
            const size_t path_start = rest.find_first_of("/?#");
            const std::string_view authority = rest.substr(0, path_start);
            if (authority.empty() || authority.find('@') != std::string_view::npos || !valid_host(authority))
                return refuse(400, "the request's target names no host it may");
            rest = path_start == std::string_view::npos ? std::string_view() : rest.substr(path_start);
        }
        const size_t fragment = rest.find('#');
        if (fragment != std::string_view::npos) return refuse(400, "a fragment (#) in the request's target");
        const size_t question = rest.find('?');
        head_.path = std::string(rest.substr(0, question));
        if (head_.path.empty()) head_.path = "/";
        if (question != std::string_view::npos) head_.query = std::string(rest.substr(question + 1));
        return HeadRead{};
    }
    // Tested before the field is added, so with a limit of 50 the 51st is refused.
    if (head_.fields.size() >= limits_.field_count)
        return refuse(431, "more than " + std::to_string(limits_.field_count) + " header fields");
    // The text has a first byte here, because read() sends empty lines to finish() once the
    // request line is in.
    if (text.front() == ' ' || text.front() == '\t')
        return refuse(400, "a header field folded onto a second line");
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return refuse(400, "a header line without a colon");
    const std::string_view name = text.substr(0, colon);
    // is_token() would refuse such a name as well; testing it first gives the more exact message.
    if (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        return refuse(400, "a space before the colon of header " + std::string(trimmed(name)));
    if (!is_token(name)) return refuse(400, "a header name that is not a word");
    const std::string_view value = text.substr(colon + 1);
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        // Tabs and bytes from 0x80 up are allowed in a value. A carriage return inside the line is
        // refused here, as read() removes only the one before the line feed.
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return refuse(400, "a control byte in header " + std::string(name));
    }
    // Repeated fields are all kept, in the order sent, so that finish() can count them.
    head_.fields.emplace_back(lower(name), std::string(trimmed(value)));
    return HeadRead{};
}

// Judges what no single line can show: repeated, missing or contradicting fields. The length is
// passed through unchanged into the result.
HeadRead RequestHeadReader::finish(size_t length) {
    size_t hosts = 0, lengths = 0, encodings = 0;
    std::string host, content_length, transfer_encoding;
    std::vector<std::string> connection;
    for (const auto& [name, value] : head_.fields) {
        if (name == "host") {
            ++hosts;
            host = value;
        } else if (name == "content-length") {
            ++lengths;
            content_length = value;
        } else if (name == "transfer-encoding") {
            // Repeated fields are joined as one list, so two "chunked" fields count as two codings
            // and are refused below.
            transfer_encoding += (encodings++ ? ", " : "") + value;
        } else if (name == "connection") {
            for (std::string& m : list_members(value)) connection.push_back(std::move(m));
        }
    }
    if (hosts > 1) return refuse(400, "Host given twice");
    if (hosts == 0 && head_.minor_version == 1) return refuse(400, "an HTTP/1.1 request without Host");
    if (hosts == 1 && !valid_host(host)) return refuse(400, "Host is not a host name or address");
    if (lengths > 1) return refuse(400, "Content-Length given twice");
    // Only digits pass, so signs and spaces inside are refused, and at most 15 of them, which fits
    // a 64-bit integer.
    if (lengths == 1 && (content_length.empty() || content_length.size() > 15 ||
                         !std::all_of(content_length.begin(), content_length.end(),
                                      [](char c) { return c >= '0' && c <= '9'; })))
        return refuse(400, "Content-Length is not a number of bytes");
    if (encodings) {
        // With both present, the end of the body could be read in two ways, and the next request
        // on the connection would start at a disputed place.
        if (lengths) return refuse(400, "both Content-Length and Transfer-Encoding");
        if (head_.minor_version == 0) return refuse(400, "Transfer-Encoding in an HTTP/1.0 request");
        const std::vector<std::string> codings = list_members(transfer_encoding);
        for (const std::string& coding : codings)
            if (coding != "chunked") return refuse(501, "the transfer coding \"" + coding + "\" is not supported");
        // Reached with only "chunked" members or none: an empty list and "chunked, chunked" both
        // end here.
        if (codings.size() != 1) return refuse(400, "Transfer-Encoding is not one \"chunked\"");
        head_.body = true;
    } else if (lengths) {
        // Looks for a digit other than 0 instead of converting, so "0" and "000" both mean no
        // body.
        head_.body = content_length.find_first_not_of('0') != std::string::npos;
    }
    const bool close = std::find(connection.begin(), connection.end(), "close") != connection.end();
    const bool keep = std::find(connection.begin(), connection.end(), "keep-alive") != connection.end();
    // "close" wins when both are sent. Without either, HTTP/1.1 stays open and HTTP/1.0 closes.
    head_.keep_alive = !close && (head_.minor_version == 1 || keep);
    HeadRead r;
    r.state = HeadState::complete;
    r.length = length;
    return r;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text, so "%4" at the end stays as it is. "%41" gives 4 *
        // 16 + 1 = 65, the letter A. Decoded bytes aren't looked at again: "%2541" becomes "%41".
        const int high = text[i] == '%' && i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool query_parameters(std::string_view query, size_t limit, std::vector<QueryParam>& out) {
    out.clear();
    size_t start = 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        // Tested only when another piece follows, so exactly `limit` parameters are accepted. On
        // false, out holds the ones before the limit.
        if (out.size() == limit) return false;
        std::string piece(query.substr(start, end - start));
        // Done before decoding, so that a plus sent as "%2B" survives. The split at "=" also comes
        // first, which keeps "%3D" inside its name or value; "a=b=c" splits at the first one, into
        // "a" and "b=c".
        std::replace(piece.begin(), piece.end(), '+', ' ');
        const size_t equals = piece.find('=');
        if (equals == std::string::npos)
            out.push_back({percent_decoded(piece), ""});
        else
            out.push_back({percent_decoded(std::string_view(piece).substr(0, equals)),
                           percent_decoded(std::string_view(piece).substr(equals + 1))});
        start = end + 1;
    }
    return true;
}

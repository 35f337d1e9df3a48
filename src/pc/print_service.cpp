// The print service through libcups: its queues, and one document sent over
// IPP on a thread of its own, every wait bounded by the send's deadline.
#include "pc/print_service.h"

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultTimeoutMs = 30000;
constexpr size_t kMaxQueueName = 127;
constexpr size_t kWriteChunk = 64 * 1024;
constexpr int kIppPrinterStopped = 5;
// Serves both as the pause before asking a busy printer again and as the least time that must be
// left for another try.
constexpr int kBusyRetryMs = 200;

// Zero or less means no override, see print_service_timeout_ms.
std::atomic<int> timeout_override_ms{0};
const std::vector<PrintDestination>* destinations_override = nullptr;

// Sends still running, for print_send_wait_all.
std::mutex running_lock;
std::condition_variable running_changed;
// Guarded by running_lock. It goes up before the sending thread is created and down as that
// thread's last change of shared state.
int running = 0;

// Where a destination is reached and what it is called there.
struct Target {
    std::string host;
    int port = 0;
    std::string resource;      // "/ipp/print", "/printers/NAME"
    std::string printer_uri;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    // Decides just the wording of a failed connect: the printer doesn't answer, or the print
    // service doesn't.
    bool is_address = false;   // an IPP address, not a queue of the print service
};

// A send's deadline: libcups asks at each wait whether to go on.
struct Deadline {
    Clock::time_point at;
    bool passed() const { return Clock::now() >= at; }
    // Never negative. The cast drops fractions, so with 0.4 ms left this gives 0 while passed() is
    // still false.
    int left_ms() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }
};

// libcups goes on waiting when this returns 1 and gives the operation up when it returns 0.
int on_http_timeout(http_t*, void* user_data) { return static_cast<Deadline*>(user_data)->passed() ? 0 : 1; }

struct HttpClose {
    void operator()(http_t* h) const { httpClose(h); }
};
struct IppDelete {
    void operator()(ipp_t* i) const { ippDelete(i); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

Target target_of(const std::string& destination) {
    Target t;
    if (print_address_is_ipp(destination)) {
        char scheme[32], userpass[256], host[256], resource[1024];
        int port = 0;
        // No decoding here, so a percent escape in the path reaches the resource just as the user
        // wrote it.
        httpSeparateURI(HTTP_URI_CODING_NONE, destination.c_str(), scheme, sizeof scheme, userpass, sizeof userpass,
                        host, sizeof host, &port, resource, sizeof resource);
        t.host = host;
        t.port = port;
        t.resource = resource[0] ? resource : "/";
        t.printer_uri = destination;
        t.is_address = true;
        t.encryption = std::strcmp(scheme, "ipps") == 0 ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
        return t;
    }
    // A queue of the print service: its scheduler, at the queue's resource.
    std::string escaped;
    // Percent-encodes the name's bytes for use in a path: "Büro" in UTF-8 becomes "B%C3%BCro". The
    // unsigned type keeps bytes above 0x7F from turning negative, which would break isalnum and
    // the two-digit hex.
    for (unsigned char c : destination) {
        if (std::isalnum(c) || std::strchr("-._~", c)) {
            escaped += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    // This may be the path of a local socket instead of a host name; connect_to allows for that in
    // its message.
    t.host = cupsServer();
    t.port = ippPort();
    t.resource = "/printers/" + escaped;
    // Names the queue inside the request; the connection itself goes to t.host.
    t.printer_uri = "ipp://localhost/printers/" + escaped;
    t.encryption = cupsEncryption();
    return t;
}

// The printer's answer to an operation as one short reason.
std::string ipp_reason(const Deadline& deadline, int limit_ms) {
    // The deadline is tested first because a wait cut short by the callback leaves just a general
    // libcups error behind. Seconds are rounded up: a limit of 1500 ms reads as 2 s, 30000 ms as
    // 30 s.
    if (deadline.passed()) return "no answer in " + std::to_string((limit_ms + 999) / 1000) + " s";
    // libcups keeps the last error per thread and replaces it with the next request, so call this
    // on the sending thread before another request is made.
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return "no such printer";
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) return "not accepting jobs";
    const char* text = cupsLastErrorString();
    return text && *text ? text : ippErrorString(status);
}

// The printer's state as it told it.
PrinterState state_of(ipp_t* attrs) {
    // An attribute the printer leaves out keeps its default (accepting, idle, no reasons), so a
    // printer that tells little is not refused.
    PrinterState st;
    if (ipp_attribute_t* a = ippFindAttribute(attrs, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        st.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = ippFindAttribute(attrs, "printer-state", IPP_TAG_ENUM)) st.state = ippGetInteger(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(attrs, "printer-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            if (const char* k = ippGetString(a, i, nullptr)) st.reasons.push_back(k);
    if (ipp_attribute_t* a = ippFindAttribute(attrs, "printer-state-message", IPP_TAG_TEXT))
        if (const char* m = ippGetString(a, 0, nullptr)) st.message = m;
    return st;
}

// A missing collection or member gives 0, so a margin reported as 0 can't be told from one that
// wasn't reported.
int collection_integer(ipp_t* col, const char* name) {
    ipp_attribute_t* a = col ? ippFindAttribute(col, name, IPP_TAG_INTEGER) : nullptr;
    return a ? ippGetInteger(a, 0) : 0;
}

// Dots per inch of value `i`, or 0 when the two directions differ. Values per centimetre are
// converted and rounded: 118 per cm is 299.72, which gives 300.
int dpi_of(ipp_attribute_t* attr, int i) {
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    const int x = ippGetResolution(attr, i, &y, &units);
    if (x != y) return 0;
    return units == IPP_RES_PER_CM ? static_cast<int>(x * 2.54 + 0.5) : x;
}

PrinterAbilities abilities_of(ipp_t* attrs) {
    PrinterAbilities a;
    if (ipp_attribute_t* f = ippFindAttribute(attrs, "document-format-supported", IPP_TAG_MIMETYPE)) {
        for (int i = 0; i < ippGetCount(f); ++i) {
            const char* type = ippGetString(f, i, nullptr);
            if (!type) continue;
            // Or-ed in, so that a later format in the list doesn't clear a flag an earlier one
            // set. MIME types compare without regard to case.
            a.pdf |= strcasecmp(type, "application/pdf") == 0;
            a.pwg_raster |= strcasecmp(type, "image/pwg-raster") == 0;
            a.urf |= strcasecmp(type, "image/urf") == 0;
        }
    }
    if (ipp_attribute_t* t = ippFindAttribute(attrs, "pwg-raster-document-type-supported", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(t); ++i) a.pwg_types.push_back(ippGetString(t, i, nullptr));
    // Resolutions that dpi_of answers with 0 are left out, so the list holds square ones alone.
    if (ipp_attribute_t* r = ippFindAttribute(attrs, "pwg-raster-document-resolution-supported", IPP_TAG_RESOLUTION))
        for (int i = 0; i < ippGetCount(r); ++i)
            if (const int dpi = dpi_of(r, i)) a.pwg_dpi.push_back(dpi);
    if (ipp_attribute_t* u = ippFindAttribute(attrs, "urf-supported", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(u); ++i) a.urf_keywords.push_back(ippGetString(u, i, nullptr));
    if (ipp_attribute_t* r = ippFindAttribute(attrs, "printer-resolution-default", IPP_TAG_RESOLUTION))
        a.default_dpi = dpi_of(r, 0);
    if (ipp_attribute_t* c = ippFindAttribute(attrs, "color-supported", IPP_TAG_BOOLEAN)) a.colour = ippGetBoolean(c, 0);
    // The size is a collection inside media-col-default, while the margins sit beside it in the
    // outer one. That is why x-dimension and y-dimension are read from `size` and the margins from
    // `col`.
    ipp_attribute_t* media_col = ippFindAttribute(attrs, "media-col-default", IPP_TAG_BEGIN_COLLECTION);
    ipp_t* col = media_col ? ippGetCollection(media_col, 0) : nullptr;
    ipp_attribute_t* size = col ? ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
    if (size) {
        a.media_width_hmm = collection_integer(ippGetCollection(size, 0), "x-dimension");
        a.media_length_hmm = collection_integer(ippGetCollection(size, 0), "y-dimension");
        a.margin_left_hmm = collection_integer(col, "media-left-margin");
        a.margin_right_hmm = collection_integer(col, "media-right-margin");
        a.margin_top_hmm = collection_integer(col, "media-top-margin");
        a.margin_bottom_hmm = collection_integer(col, "media-bottom-margin");
    } else if (ipp_attribute_t* m = ippFindAttribute(attrs, "media-default", IPP_TAG_ZERO)) {
        // Without a size collection the paper comes from its name: "iso_a4_210x297mm" gives 21000
        // by 29700. pwg_media_t already counts in 1/100 mm, so nothing is converted. The margins
        // stay 0 on this path.
        if (pwg_media_t* media = pwgMediaForPWG(ippGetString(m, 0, nullptr))) {
            a.media_width_hmm = media->width;
            a.media_length_hmm = media->length;
        }
    }
    return a;
}

// A connection to the target, its waits bounded by `deadline` (kept by the
// caller while it is open); null with the reason when it can't be made.
Http connect_to(const Target& t, Deadline& deadline, std::string& reason) {
    // Made first and connected after, so that the reason of a failed connect is kept.
    int cancel = 0;
    // With a time of 0 ms this sets up the handle without connecting, so a null result means that
    // the host gave no address.
    Http http(httpConnect2(t.host.c_str(), t.port, nullptr, AF_UNSPEC, t.encryption, 1, 0, nullptr));
    if (!http) {
        reason = "can't be reached (no address for " + t.host + ")";
        return http;
    }
    // left_ms() is 0 once the time is up, and libcups doesn't take 0 as a very short wait, so at
    // least 1 ms is asked for.
    if (httpReconnect2(http.get(), std::max(1, deadline.left_ms()), &cancel) != 0) {
        // libcups reads a refused or unanswered connection as the host being down.
        const int err = httpError(http.get());
        if ((err == 0 || err == EHOSTDOWN || err == ECONNREFUSED) && t.is_address) {
            reason = "can't be reached (nothing answers there)";
        } else if (err == 0 || err == EHOSTDOWN || err == ECONNREFUSED) {
            // A host that starts with '/' is a local socket, which has no port to show; otherwise
            // the text reads like "localhost:631".
            const bool socket_file = !t.host.empty() && t.host[0] == '/';
            reason = "can't be reached (the print service at " + t.host +
                     (socket_file ? "" : ":" + std::to_string(t.port)) + " doesn't answer)";
        } else {
            reason = std::string("can't be reached (") + std::strerror(err) + ")";
        }
        return nullptr;
    }
    // A stalled read or write asks the callback about every half second, so a send can overrun its
    // deadline by about that much. The connection keeps the pointer to `deadline`, which must
    // therefore outlive it.
    httpSetTimeout(http.get(), 0.5, on_http_timeout, &deadline);
    return http;
}

// One Print-Job with the document; the printer's status (an error of the
// connection or a time-out reads as IPP_STATUS_ERROR_INTERNAL).
ipp_status_t print_job(http_t* http, const Target& t, const std::string& job_name, const PrintDocument& document) {
    // Owned here because cupsSendRequest leaves the request to its caller, unlike cupsDoRequest. A
    // retry builds a new one and sends the document again from its first byte.
    Ipp request(ippNewRequest(IPP_OP_PRINT_JOB));
    ipp_t* job = request.get();
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, t.printer_uri.c_str());
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job_name.c_str());
    ippAddString(job, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, document.format.c_str());
    // The length counts the request and the document after it.
    http_status_t status = cupsSendRequest(http, job, t.resource.c_str(), ippLength(job) + document.bytes.size());
    // CONTINUE means the server still takes data; another status ends the loop early. A document
    // of 150000 bytes goes out as 65536, 65536 and 18928. An empty one skips the loop and still
    // gets its answer read.
    for (size_t at = 0; status == HTTP_STATUS_CONTINUE && at < document.bytes.size(); at += kWriteChunk)
        status = cupsWriteRequestData(http, document.bytes.data() + at, std::min(kWriteChunk, document.bytes.size() - at));
    if (status != HTTP_STATUS_CONTINUE) return IPP_STATUS_ERROR_INTERNAL;
    Ipp answer(cupsGetResponse(http, t.resource.c_str()));
    // Without an answer the last error may still hold a success code, and that must not pass for a
    // printed job.
    if (!answer) return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? cupsLastError() : IPP_STATUS_ERROR_INTERNAL;
    return cupsLastError();
}

// The whole send on its own thread; the reason when it failed ("" when sent).
std::string send_document(const std::string& destination, const std::string& job_name,
                          const PrintDocumentMaker& make, int limit_ms) {
    // One deadline covers the connects, the query, the making of the document and the retries; no
    // step starts a fresh limit.
    const Deadline deadline{Clock::now() + std::chrono::milliseconds(limit_ms)};
    const Target t = target_of(destination);
    std::string reason;

    // A copy that isn't const, since the callback takes a plain pointer. It is declared before
    // `http` so that it is destroyed after the connection that points to it.
    Deadline wait = deadline;   // read by libcups' waits through the callback
    Http http = connect_to(t, wait, reason);
    if (!http) return deadline.passed() ? ipp_reason(deadline, limit_ms) : reason;

    // These are the attributes that state_of and abilities_of read. When one of them starts to
    // read another, add its name here, or the printer need not send it.
    static const char* const kWanted[] = {
        "printer-is-accepting-jobs", "printer-state", "printer-state-reasons", "printer-state-message",
        "document-format-supported", "pwg-raster-document-type-supported",
        "pwg-raster-document-resolution-supported", "urf-supported", "printer-resolution-default",
        "color-supported", "media-col-default", "media-default"};
    // A bare pointer on purpose: cupsDoRequest frees the request, so an owner here would free it
    // twice.
    ipp_t* query = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(query, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, t.printer_uri.c_str());
    ippAddString(query, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(query, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kWanted)), nullptr, kWanted);
    Ipp attrs(cupsDoRequest(http.get(), query, t.resource.c_str()));
    // A printer can send attributes along with an error status, so having an answer isn't enough.
    if (!attrs || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return ipp_reason(deadline, limit_ms);
    // Asked before the document is made, so that no work goes into a job the printer can't take
    // now.
    reason = printer_state_refusal(state_of(attrs.get()));
    if (!reason.empty()) return reason;

    PrintDocument document;
    // A maker that returns false must fill in `reason`, because an empty one means sent to
    // print_send_start. Its work isn't interrupted at the deadline; the check after it catches the
    // overrun.
    if (!make(abilities_of(attrs.get()), document, reason)) return reason;
    if (deadline.passed()) return ipp_reason(deadline, limit_ms);

    // The job on a connection of its own (a printer may let a kept-alive one
    // wait while it starts another client's job); a printer busy with another
    // job is asked again until the time is up.
    for (;;) {
        // The new connection is made before the assignment closes the old one, which on the first
        // round is the one the query used.
        http = connect_to(t, wait, reason);
        if (!http) return deadline.passed() ? ipp_reason(deadline, limit_ms) : reason;
        const ipp_status_t status = print_job(http.get(), t, job_name, document);
        // The success codes run up to this one, so a job accepted with some attributes ignored or
        // changed counts as sent.
        if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) break;
        // With 150 ms left, for example, there is no further try, and the busy answer is reported
        // as a refusal.
        if (status == IPP_STATUS_ERROR_BUSY && deadline.left_ms() > kBusyRetryMs) {
            // On a new connection: the refusal may have come before the document was read.
            std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetryMs));
            continue;
        }
        const std::string why = ipp_reason(deadline, limit_ms);
        // These reasons stand on their own as a message; others get "refused the job" around them.
        if (deadline.passed() || status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS || status == IPP_STATUS_ERROR_NOT_FOUND)
            return why;
        return "refused the job (" + why + ")";
    }
    return "";
}

}  // namespace

// Shared by the sending thread and the holders of the handle. `lock` guards `state`, whose fields
// are filled in together, so once `done` is seen true the message and reason are complete.
struct PrintSend {
    std::mutex lock;
    std::condition_variable changed;
    PrintSendState state;
};

std::vector<PrintDestination> print_service_destinations(int timeout_ms) {
    // The test list is returned as it stands: not checked, sorted or cleared of duplicates, and
    // without regard to the timeout.
    if (destinations_override) return *destinations_override;
    std::vector<PrintDestination> found;
    int cancel = 0;
    // Queues only: printers merely seen on the network have no queue yet.
    cupsEnumDests(
        CUPS_DEST_FLAGS_NONE, timeout_ms, &cancel, 0, CUPS_PRINTER_DISCOVERED,
        [](void* user_data, unsigned flags, cups_dest_t* dest) -> int {
            auto* list = static_cast<std::vector<PrintDestination>*>(user_data);
            // An entry with an instance is a set of saved options for a queue, not a queue of its
            // own. The name check keeps out names that print_destination_valid would later refuse.
            if (!(flags & CUPS_DEST_FLAGS_REMOVED) && !dest->instance && print_destination_valid(dest->name))
                list->push_back({dest->name, dest->is_default != 0});
            // Goes on with the enumeration; 0 would end it.
            return 1;
        },
        &found);
    // Case is ignored first and then breaks ties, which puts equal names next to each other.
    // Without the tie-break "Lab", "lab", "Lab" could stay in that order, and std::unique below,
    // which compares neighbours, would keep both "Lab" entries.
    std::sort(found.begin(), found.end(), [](const PrintDestination& a, const PrintDestination& b) {
        const int c = strcasecmp(a.name.c_str(), b.name.c_str());
        return c != 0 ? c < 0 : a.name < b.name;
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const PrintDestination& a, const PrintDestination& b) { return a.name == b.name; }),
                found.end());
    return found;
}

std::string printer_state_refusal(const PrinterState& printer) {
    if (!printer.accepting) return "not accepting jobs";
    // A reason without a severity suffix counts as an error, as one with -error.
    auto error = [&](const char* base) {
        // Other suffixes don't match: "media-empty" and "media-empty-error" count,
        // "media-empty-warning" and "media-empty-report" don't.
        for (const std::string& k : printer.reasons)
            if (k == base || k == std::string(base) + "-error") return true;
        return false;
    };
    // Tested before the state, because missing paper holds up a job even when the printer doesn't
    // call itself stopped.
    if (error("media-empty") || error("media-needed")) return "out of paper";
    // From here on reasons count for a stopped printer alone: "toner-empty" on an idle one (state
    // 3) gives "", on a stopped one "out of ink or toner".
    if (printer.state != kIppPrinterStopped) return "";
    if (error("media-jam")) return "paper jam";
    if (error("door-open") || error("cover-open")) return "a cover is open";
    if (error("toner-empty") || error("marker-supply-empty")) return "out of ink or toner";
    if (error("offline")) return "offline";
    if (error("paused")) return "paused";
    return printer.message.empty() ? "stopped" : "stopped (" + printer.message + ")";
}

bool print_address_is_ipp(const std::string& text) {
    if (text.rfind("ipp://", 0) != 0 && text.rfind("ipps://", 0) != 0) return false;
    char scheme[32], userpass[256], host[256], resource[1024];
    int port = 0;
    const http_uri_status_t status =
        httpSeparateURI(HTTP_URI_CODING_ALL, text.c_str(), scheme, sizeof scheme, userpass, sizeof userpass, host,
                        sizeof host, &port, resource, sizeof resource);
    return status >= HTTP_URI_STATUS_OK && host[0] != '\0';
}

bool print_destination_valid(const std::string& text, std::string* error) {
    auto refuse = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    // Text with either prefix is judged as an address alone; a bad one is not tried as a queue
    // name.
    if (text.rfind("ipp://", 0) == 0 || text.rfind("ipps://", 0) == 0) {
        for (unsigned char c : text)
            if (c <= ' ' || c >= 0x7F) return refuse("an IPP address has no spaces or control characters");
        return print_address_is_ipp(text) ? true : refuse("not an IPP address (ipp://host/path)");
    }
    if (text.empty()) return refuse("no queue named");
    if (text.size() > kMaxQueueName) return refuse("a queue's name is at most 127 characters");
    // Bytes above 0x7F are allowed here, unlike in an address, so UTF-8 names pass. The loop
    // variable is unsigned because such bytes would otherwise be negative and fail the test
    // against the space.
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7F || std::strchr("/\\?'\"#", c))
            return refuse("a queue's name has no spaces, controls or any of / \\ ? ' \" #");
    return true;
}

PrintSendHandle print_send_start(const std::string& destination, const std::string& job_name,
                                 PrintDocumentMaker make) {
    auto send = std::make_shared<PrintSend>();
    // Read once on the caller's thread, so a later change of the limit doesn't touch this send.
    const int limit_ms = print_service_timeout_ms();
    {
        // Counted before the thread exists, so that print_send_wait_all called right after this
        // function can't miss the send.
        std::lock_guard<std::mutex> hold(running_lock);
        ++running;
    }
    // The thread owns copies of what it uses, its share of `send` included, so the caller may drop
    // the handle and its strings while the send runs.
    std::thread([send, destination, job_name, make = std::move(make), limit_ms] {
        const std::string reason = send_document(destination, job_name, make, limit_ms);
        {
            std::lock_guard<std::mutex> hold(send->lock);
            send->state.done = true;
            send->state.sent = reason.empty();
            send->state.message = destination + ": " + (reason.empty() ? "sent" : reason);
            send->state.reason = reason;
        }
        send->changed.notify_all();
        {
            // Comes after the state is published: when print_send_wait_all returns, the sends it
            // waited for all show `done`.
            std::lock_guard<std::mutex> hold(running_lock);
            --running;
        }
        running_changed.notify_all();
    }).detach();
    return send;
}

PrintSendState print_send_state(const PrintSendHandle& send) {
    // A null handle gives a state with `done` false, so a loop that polls for `done` must not be
    // given one.
    if (!send) return {};
    std::lock_guard<std::mutex> hold(send->lock);
    return send->state;
}

PrintSendState print_send_wait(const PrintSendHandle& send) {
    if (!send) return {};
    std::unique_lock<std::mutex> hold(send->lock);
    // The condition is checked before sleeping, so a send that has already ended returns at once,
    // and a stray wake-up goes back to waiting.
    send->changed.wait(hold, [&] { return send->state.done; });
    return send->state;
}

void print_send_wait_all() {
    std::unique_lock<std::mutex> hold(running_lock);
    // Sends started by other threads during the wait count too, as the total has to reach 0.
    running_changed.wait(hold, [] { return running == 0; });
}

int print_sends_running() {
    std::lock_guard<std::mutex> hold(running_lock);
    return running;
}

int print_service_timeout_ms() {
    const int ms = timeout_override_ms.load();
    return ms > 0 ? ms : kDefaultTimeoutMs;
}

void print_service_test_set_timeout_ms(int ms) { timeout_override_ms.store(ms); }

// Keeps the pointer, not a copy, so the list must stay alive until another call replaces it.
void print_service_test_set_destinations(const std::vector<PrintDestination>* queues) { destinations_override = queues; }

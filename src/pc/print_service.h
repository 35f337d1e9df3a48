#pragma once
// The system's print service and IPP printers: the print queues the machine
// knows (libcups), and sending one document to a queue or to a printer at an
// IPP address (ipp://host/ipp/print) in the background. A send asks the
// printer what it takes, has the caller make the document for that (on the
// sending thread), sends it as a Print-Job and ends within a time limit with
// one line that names the printer: sent, or why not.
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A queue of the print service.
struct PrintDestination {
    std::string name;       // as the service names it ("Office_Laser")
    bool is_default;        // the user's or the system's default queue
};

// The service's queues, sorted by name, within `timeout_ms` (no service: none).
std::vector<PrintDestination> print_service_destinations(int timeout_ms);

// True for an address of an IPP printer: ipp:// or ipps:// with a host.
bool print_address_is_ipp(const std::string& text);
// Checks a destination as the user gave it: an IPP address, or a queue name
// as the print service allows them (1..127 bytes, no space, control
// character, '/', '\\', '?', '\'', '"' or '#'). False with the reason.
bool print_destination_valid(const std::string& text, std::string* error = nullptr);

// What the printer takes, as it said before the document is made.
struct PrinterAbilities {
    bool pdf = false;                        // application/pdf
    bool pwg_raster = false;                 // image/pwg-raster
    bool urf = false;                        // image/urf
    std::vector<std::string> pwg_types;      // pwg-raster-document-type-supported ("black_1", "sgray_8", ...)
    std::vector<int> pwg_dpi;                // pwg-raster-document-resolution-supported (square ones)
    std::vector<std::string> urf_keywords;   // urf-supported ("W8", "SRGB24", "RS300-600", ...)
    int default_dpi = 0;                     // printer-resolution-default, 0 unknown
    bool colour = false;                     // color-supported
    int media_width_hmm = 0, media_length_hmm = 0;   // the default paper, 1/100 mm; 0 unknown
    int margin_left_hmm = 0, margin_right_hmm = 0, margin_top_hmm = 0, margin_bottom_hmm = 0;
};

// A printer's state as it tells it before a job.
struct PrinterState {
    bool accepting = true;              // printer-is-accepting-jobs
    int state = 3;                      // printer-state: 3 idle, 4 processing, 5 stopped
    std::vector<std::string> reasons;   // printer-state-reasons ("media-empty-error", "paused", ...)
    std::string message;                // printer-state-message
};
// Why a printer in that state can't print the job now, "" when it can: not
// accepting jobs; out of paper (an empty or needed tray as an error: the
// keyword with -error or without a suffix); and for a stopped printer, a jam,
// an open cover, no ink or toner, offline, paused, or its own message.
std::string printer_state_refusal(const PrinterState& printer);

// The document to send: its MIME type and bytes.
struct PrintDocument {
    std::string format;
    std::string bytes;
};

// Makes the document for a printer; runs on the sending thread, so it may use
// only what it holds. False with a short reason ("takes no format we make").
using PrintDocumentMaker = std::function<bool(const PrinterAbilities&, PrintDocument&, std::string& reason)>;

// How a send stands.
struct PrintSendState {
    bool done = false;
    bool sent = false;       // the printer took the job
    std::string message;     // when done: "NAME: sent" or "NAME: reason", one line
    std::string reason;      // when done and not sent: the reason alone
};

struct PrintSend;
using PrintSendHandle = std::shared_ptr<PrintSend>;

// Starts sending to `destination` (a queue name or an IPP address) in the
// background, as a job named `job_name`. It ends by itself within the time
// limit (print_service_timeout_ms).
PrintSendHandle print_send_start(const std::string& destination, const std::string& job_name,
                                 PrintDocumentMaker make);
// How the send stands now; never waits.
PrintSendState print_send_state(const PrintSendHandle& send);
// Waits for the send to end.
PrintSendState print_send_wait(const PrintSendHandle& send);
// Waits for every send still running (before the program ends).
void print_send_wait_all();
// How many sends are still running.
int print_sends_running();

// The time limit of a send, from its start to the printer's answer.
int print_service_timeout_ms();
// Tests only: another limit (0 brings back the default).
void print_service_test_set_timeout_ms(int ms);
// Tests only: the queues print_service_destinations answers instead of the
// service's (null: the service's again). The caller keeps the list.
void print_service_test_set_destinations(const std::vector<PrintDestination>* queues);

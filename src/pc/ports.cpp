// DOS output names to Linux devices and files; parallel printer status.
#include "pc/ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

const char* const kDefaultLpt[3] = {"/dev/lp0", "/dev/lp1", "/dev/lp2"};
const char* const kDefaultCom[4] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

struct PortSlot {
    int fd;                 // -1: slot free; kOpening while its opener opens it
    bool is_file;           // a date file written aside
    std::string temp_path;  // where the date file is written until it closes
    std::string final_path;
};

constexpr int kOpening = -2;

// The slots are shared by every thread that prints (the batch tool's and a
// server's jobs into files): claiming, filling and freeing a slot and the
// serial of the aside names happen under `lock`; the writes, the sync and
// the rename of an open slot are its owner's and run outside it.
struct PortsState {
    std::string lpt[3];
    std::string com[4];
    PortSlot slots[kMaxOpenPorts];
    unsigned temp_serial;
    std::mutex lock;
};

PortsState& ports() {
    static PortsState* const s = [] {
        PortsState* p = new PortsState{};
        for (int i = 0; i < 3; ++i) p->lpt[i] = kDefaultLpt[i];
        for (int i = 0; i < 4; ++i) p->com[i] = kDefaultCom[i];
        for (PortSlot& slot : p->slots) slot.fd = -1;
        return p;
    }();
    return *s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// 0..2 for LPT1..3, 3..6 for COM1..4, 7 for a date file, -1 otherwise.
int classify(const char* name) {
    if (!name) return -1;
    if (std::strncmp(name, "LPT", 3) == 0 && name[3] >= '1' && name[3] <= '3' && name[4] == '\0')
        return name[3] - '1';
    if (std::strncmp(name, "COM", 3) == 0 && name[3] >= '1' && name[3] <= '4' && name[4] == '\0')
        return 3 + name[3] - '1';
    if (name[0] == 'F' && is_digit(name[1]) && is_digit(name[2]) && is_digit(name[3]) && is_digit(name[4]) &&
        std::strcmp(name + 5, ".DAT") == 0) {
        const int month = (name[1] - '0') * 10 + name[2] - '0';
        const int day = (name[3] - '0') * 10 + name[4] - '0';
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31) return 7;
    }
    return -1;
}

// Puts a terminal device in raw mode; anything that isn't a terminal is left alone.
void make_raw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL;   // don't wait for a carrier
    tcsetattr(fd, TCSANOW, &t);
}

int open_device(const std::string& path, bool serial) {
    int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (serial ? O_NONBLOCK : 0));
    if (fd < 0) return -1;
    if (serial) {
        make_raw(fd);
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

// Claims a free slot for its caller, -1 when all are taken.
PortHandle claim_slot() {
    std::lock_guard<std::mutex> held(ports().lock);
    for (PortHandle h = 0; h < kMaxOpenPorts; ++h) {
        if (ports().slots[h].fd == -1) {
            ports().slots[h].fd = kOpening;
            return h;
        }
    }
    return -1;
}

// The claimed slot filled in: open (fd >= 0) or given back (fd -1).
PortHandle fill_slot(PortHandle h, PortSlot filled) {
    std::lock_guard<std::mutex> held(ports().lock);
    if (filled.fd < 0) filled = PortSlot{-1, false, {}, {}};
    ports().slots[h] = std::move(filled);
    return ports().slots[h].fd >= 0 ? h : -1;
}

unsigned next_temp_serial() {
    std::lock_guard<std::mutex> held(ports().lock);
    return ports().temp_serial++;
}

// Opens a file to be written beside `path` (same directory, a hidden name of
// its own), so a failed job leaves an earlier file of that name intact.
void open_aside(PortSlot& slot, const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    slot.fd = -1;
    slot.is_file = true;
    slot.final_path = path;
    if (base.empty()) {
        errno = EISDIR;
        return;
    }
    for (int attempt = 0; attempt < 100 && slot.fd < 0; ++attempt) {
        slot.temp_path =
            dir + "." + base + "." + std::to_string(getpid()) + "." + std::to_string(next_temp_serial());
        slot.fd = open(slot.temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (slot.fd < 0 && errno != EEXIST) break;
    }
}

}  // namespace

bool port_name_allowed(const char* dos_name) { return classify(dos_name) >= 0; }

PortHandle port_open(const char* dos_name) {
    const int kind = classify(dos_name);
    if (kind < 0) return -1;
    PortsState& s = ports();
    const PortHandle h = claim_slot();
    if (h < 0) return -1;
    PortSlot slot{-1, false, {}, {}};
    if (kind < 3) {
        slot.fd = open_device(s.lpt[kind], false);
    } else if (kind < 7) {
        slot.fd = open_device(s.com[kind - 3], true);
    } else {
        open_aside(slot, dos_name);
    }
    return fill_slot(h, std::move(slot));
}

bool regular_file_target(const char* path, std::string* target) {
    // Only a regular file is ever replaced: putting a file in place over a
    // device, a pipe or a directory would take it away. A link is followed,
    // so the link stays and its file gets the new contents.
    *target = path;
    struct stat st {};
    if (stat(path, &st) != 0) return true;   // nothing there yet
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (char* real = realpath(path, nullptr)) {
        *target = real;
        std::free(real);
    }
    return true;
}

PortHandle port_open_file(const char* path) {
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    std::string target;
    if (!regular_file_target(path, &target)) return -1;
    const PortHandle h = claim_slot();
    if (h < 0) {
        errno = EMFILE;
        return -1;
    }
    PortSlot slot{-1, false, {}, {}};
    open_aside(slot, target);
    const int cause = errno;
    const PortHandle opened = fill_slot(h, std::move(slot));
    errno = cause;
    return opened;
}

namespace {

// The descriptor of an open slot, -1 for anything else.
int slot_fd(PortHandle handle) {
    if (handle < 0 || handle >= kMaxOpenPorts) return -1;
    std::lock_guard<std::mutex> held(ports().lock);
    return ports().slots[handle].fd >= 0 ? ports().slots[handle].fd : -1;
}

}  // namespace

int32_t port_write(PortHandle handle, const uint8_t* bytes, int32_t count) {
    const int fd = slot_fd(handle);
    if (fd < 0 || count <= 0) return 0;
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = write(fd, bytes + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

bool port_close(PortHandle handle, bool keep) {
    if (slot_fd(handle) < 0) return false;
    PortSlot slot;
    {
        // Taken out of the table; the slot stays claimed until the end.
        std::lock_guard<std::mutex> held(ports().lock);
        slot = std::move(ports().slots[handle]);
        ports().slots[handle] = PortSlot{kOpening, false, {}, {}};
    }
    bool ok = true;
    if (slot.is_file) {
        const bool synced = keep && fsync(slot.fd) == 0;
        const bool closed = close(slot.fd) == 0;
        const bool placed = synced && closed && rename(slot.temp_path.c_str(), slot.final_path.c_str()) == 0;
        if (!placed) unlink(slot.temp_path.c_str());
        ok = placed || !keep;
    } else {
        close(slot.fd);
    }
    fill_slot(handle, PortSlot{-1, false, {}, {}});
    return ok;
}

uint8_t port_bios_status(int status_register) {
    return static_cast<uint8_t>((status_register & 0xF8) ^ (LP_PACK | LP_PERRORP));
}

int port_printer_status(int port) {
    if (port < 0 || port > 2) return -1;
    const int fd = open(ports().lpt[port].c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 0x00;
    int status = 0;
    const int rc = ioctl(fd, LPGETSTATUS, &status);
    close(fd);
    return rc == 0 ? port_bios_status(status) : 0x00;
}

void ports_test_set_devices(const char* const lpt_paths[3], const char* const com_paths[4]) {
    PortsState& s = ports();
    std::lock_guard<std::mutex> held(s.lock);
    for (int i = 0; i < 3; ++i) s.lpt[i] = lpt_paths && lpt_paths[i] ? lpt_paths[i] : kDefaultLpt[i];
    for (int i = 0; i < 4; ++i) s.com[i] = com_paths && com_paths[i] ? com_paths[i] : kDefaultCom[i];
}

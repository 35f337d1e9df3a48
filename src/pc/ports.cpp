// DOS output names to Linux devices and files; parallel printer status.
#include "pc/ports.h"

#include "pc/file_replace.h"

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
    bool claimed;             // taken by an open handle
    int fd;                   // a device; -1 when the slot is free or holds a file
    ReplaceHandle file;       // a file being replaced; -1 none
};

// The slots are shared by every thread that prints (the batch tool's and a
// server's jobs into files): a slot is claimed and given back under `lock`;
// while claimed, only the thread that opened it touches its descriptors.
struct PortsState {
    std::string lpt[3];
    std::string com[4];
    PortSlot slots[kMaxOpenPorts];
    std::mutex lock;
};

PortsState& ports() {
    static PortsState* const s = [] {
        PortsState* p = new PortsState{};
        for (int i = 0; i < 3; ++i) p->lpt[i] = kDefaultLpt[i];
        for (int i = 0; i < 4; ++i) p->com[i] = kDefaultCom[i];
        for (PortSlot& slot : p->slots) slot = {false, -1, -1};
        return p;
    }();
    return *s;
}

// What refused the last file this thread failed to open, write or put in place.
thread_local FileFailure last_failure;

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

// Claims a free slot for the caller; -1 when all are taken.
PortHandle claim_slot() {
    std::lock_guard<std::mutex> held(ports().lock);
    for (PortHandle h = 0; h < kMaxOpenPorts; ++h) {
        PortSlot& slot = ports().slots[h];
        if (!slot.claimed) {
            slot = {true, -1, -1};
            return h;
        }
    }
    return -1;
}

// Gives a claimed slot back.
void release_slot(PortHandle h) {
    std::lock_guard<std::mutex> held(ports().lock);
    ports().slots[h] = {false, -1, -1};
}

// True for a handle whose slot holds an open device or file (its opener's).
bool in_use(PortHandle h) {
    return h >= 0 && h < kMaxOpenPorts && (ports().slots[h].fd >= 0 || ports().slots[h].file >= 0);
}

// Starts replacing a file in the claimed slot h; -1 (the slot given back)
// with the failure kept.
PortHandle open_file(PortHandle h, const char* path) {
    ports().slots[h].file = file_replace_open(path, &last_failure);
    if (ports().slots[h].file >= 0) return h;
    release_slot(h);
    return -1;
}

}  // namespace

bool port_name_allowed(const char* dos_name) { return classify(dos_name) >= 0; }

PortHandle port_open(const char* dos_name) {
    const int kind = classify(dos_name);
    if (kind < 0) return -1;
    PortsState& s = ports();
    const PortHandle h = claim_slot();
    if (h < 0) return -1;
    PortSlot& slot = s.slots[h];
    if (kind < 3) {
        slot.fd = open_device(s.lpt[kind], false);
    } else if (kind < 7) {
        slot.fd = open_device(s.com[kind - 3], true);
    } else {
        return open_file(h, dos_name);
    }
    if (slot.fd >= 0) return h;
    release_slot(h);
    return -1;
}

PortHandle port_open_file(const char* path) {
    const PortHandle h = claim_slot();
    if (h < 0) {
        last_failure = {path ? path : "", false, std::strerror(EMFILE)};
        return -1;
    }
    return open_file(h, path);
}

const FileFailure& port_file_failure() { return last_failure; }

int32_t port_write(PortHandle handle, const uint8_t* bytes, int32_t count) {
    if (!in_use(handle) || count <= 0) return 0;
    PortSlot& slot = ports().slots[handle];
    if (slot.file >= 0)
        return file_replace_write(slot.file, bytes, static_cast<size_t>(count), &last_failure) ? count : 0;
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = write(slot.fd, bytes + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

bool port_close(PortHandle handle, bool keep) {
    if (!in_use(handle)) return false;
    PortSlot& slot = ports().slots[handle];
    bool ok = true;
    if (slot.file >= 0) {
        if (keep) {
            ok = file_replace_commit(slot.file, &last_failure);
        } else {
            file_replace_abort(slot.file);
        }
    } else {
        close(slot.fd);
    }
    release_slot(handle);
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

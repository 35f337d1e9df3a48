#pragma once
// A real IPP printer for the tests: Debian's ippeveprinter (cups-ipp-utils)
// on a free port of the loopback addresses, with a spool directory of its
// own where it keeps every document it takes; it can be stopped outright.
// ippeveprinter wants a message bus for its network announcements even when
// it makes none: each printer gets a private bus of its own. And a printer
// that answers nothing: a port that takes connections and never replies.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback.h"
#include "support/scratch_dir.h"

class IppPrinter {
public:
    IppPrinter() = default;
    IppPrinter(const IppPrinter&) = delete;
    IppPrinter& operator=(const IppPrinter&) = delete;
    ~IppPrinter() { stop(); }

    // Starts a printer that takes the MIME types `formats` ("application/pdf",
    // "image/pwg-raster,image/urf"; empty: ippeveprinter's own list) and
    // waits until it answers (at most 10 s). False when it couldn't start.
    bool start(const std::string& formats = "") {
        stop();
        if (!spool_.make("qb_ipp_spool_")) return false;
        if (!start_bus()) return false;
        port_ = loopback_free_port();
        const std::string port = std::to_string(port_);
        // Each job "prints" by running /bin/true on it, at once (ippeveprinter's own
        // pretended printing takes 5 to 15 s a job).
        std::vector<std::string> args = {"/usr/sbin/ippeveprinter", "-r", "off", "-k", "-c", "/bin/true", "-d",
                                         spool_.path().string(),
                                         "-p", port, "-n", "localhost"};
        if (!formats.empty()) args.insert(args.end(), {"-f", formats});
        args.push_back("QuillbyTest");
        pid_ = fork();
        if (pid_ == 0) {
            setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_address_.c_str(), 1);
            quiet_output();
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            // Answering, and by itself: not a printer that failed to take the port.
            if (loopback_port_answers(port_) && waitpid(pid_, &status, WNOHANG) == 0) return true;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Ends the printer (it is gone: connections are refused from then on).
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (bus_pid_ > 0) {
            kill(bus_pid_, SIGTERM);
            bus_pid_ = -1;
        }
    }

    std::string uri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }
    int port() const { return port_; }

    // The documents it kept, by job number (the print command's outputs,
    // .prn, left out).
    std::vector<std::filesystem::path> documents() const {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(spool_.path(), ec))
            if (e.is_regular_file(ec) && e.path().extension() != ".prn") found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    }
    // Waits (at most 10 s) until it has kept `count` documents.
    bool wait_for_documents(size_t count) const {
        for (int i = 0; i < 200 && documents().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return documents().size() >= count;
    }

private:
    // The child's output to /dev/null by descriptor: the parent's buffered
    // output, copied by the fork, is never written twice.
    static void quiet_output() {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        close(null);
    }
    // A port of 127.0.0.1 that nothing listens on just now.
    // A private message bus: its address and process.
    bool start_bus() {
        FILE* p = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!p) return false;
        char address[512] = "", pid[32] = "";
        const bool read = std::fgets(address, sizeof address, p) && std::fgets(pid, sizeof pid, p);
        pclose(p);
        if (!read) return false;
        bus_address_ = address;
        while (!bus_address_.empty() && (bus_address_.back() == '\n' || bus_address_.back() == '\r'))
            bus_address_.pop_back();
        bus_pid_ = std::atoi(pid);
        return !bus_address_.empty() && bus_pid_ > 0;
    }

    ScratchDir spool_;
    pid_t pid_ = -1;
    pid_t bus_pid_ = -1;
    int port_ = 0;
    std::string bus_address_;
};

// A printer that answers nothing: connections to its port are taken (by the
// kernel, into the listen queue) and never read or answered.
class SilentPrinter {
public:
    SilentPrinter() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 16) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    SilentPrinter(const SilentPrinter&) = delete;
    SilentPrinter& operator=(const SilentPrinter&) = delete;
    ~SilentPrinter() { close(fd_); }
    std::string uri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }
    bool listening() const { return port_ > 0; }

private:
    int fd_ = -1;
    int port_ = 0;
};

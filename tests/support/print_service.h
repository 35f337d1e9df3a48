#pragma once
// A print service of the test's own: Debian's cupsd (cups-daemon) on a free
// port of 127.0.0.1, with a configuration, spool and logs in a directory of
// its own, and the queues the test names, each passing its documents as they
// are to a printer's IPP address (a raw queue). CUPS_SERVER points this
// process (and the programs it runs) at it while it runs.
#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback.h"
#include "support/scratch_dir.h"

struct TestQueue {
    std::string name;
    std::string device_uri;   // where the queue sends its jobs
    bool is_default = false;
};

class TestPrintService {
public:
    TestPrintService() = default;
    TestPrintService(const TestPrintService&) = delete;
    TestPrintService& operator=(const TestPrintService&) = delete;
    ~TestPrintService() { stop(); }

    // Starts the service with `queues` and waits until it answers (at most
    // 10 s). False when it couldn't start.
    bool start(const std::vector<TestQueue>& queues) {
        stop();
        if (!dir_.make("qb_cups_")) return false;
        const std::filesystem::path& d = dir_.path();
        for (const char* sub : {"spool", "tmp", "cache", "state", "log"}) std::filesystem::create_directory(d / sub);
        port_ = loopback_free_port();
        std::ofstream(d / "cupsd.conf") << "Listen 127.0.0.1:" << port_ << "\n"
                                        << "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                           "</Policy>\n";
        std::ofstream files(d / "cups-files.conf");
        files << "ServerRoot " << d.string() << "\nRequestRoot " << (d / "spool").string() << "\nTempDir "
              << (d / "tmp").string() << "\nCacheDir " << (d / "cache").string() << "\nStateDir "
              << (d / "state").string() << "\nErrorLog " << (d / "log/error_log").string() << "\nAccessLog "
              << (d / "log/access_log").string() << "\nPageLog " << (d / "log/page_log").string()
              << "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSandboxing Relaxed\n";
        files.close();
        std::ofstream printers(d / "printers.conf");
        for (const TestQueue& q : queues)
            printers << (q.is_default ? "<DefaultPrinter " : "<Printer ") << q.name << ">\nDeviceURI " << q.device_uri
                     << "\nState Idle\nAccepting Yes\nShared No\n"
                     << (q.is_default ? "</DefaultPrinter>\n" : "</Printer>\n");
        printers.close();
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_WRONLY);   // by descriptor: no buffered output twice
            dup2(null, 1);
            dup2(null, 2);
            close(null);
            const std::string conf = (d / "cupsd.conf").string(), files_conf = (d / "cups-files.conf").string();
            execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files_conf.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            if (loopback_port_answers(port_)) {
                const std::string server = "127.0.0.1:" + std::to_string(port_);
                setenv("CUPS_SERVER", server.c_str(), 1);
                started_ = true;
                cupsSetServer(nullptr);   // this thread reads it again
                return true;
            }
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Ends the service and points CUPS_SERVER back where it was.
    void stop() {
        end_daemon();
        if (started_) {
            unsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
            started_ = false;
        }
        dir_.remove();
    }
    // Ends the service but leaves CUPS_SERVER at its address: a service gone.
    void end_daemon() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int port() const { return port_; }

private:

    ScratchDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool started_ = false;
};

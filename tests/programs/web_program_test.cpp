// quillby-web as a program: its options, a bad or taken address, and a stop
// by signal that lets a request in flight finish.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/tool_run.h"
#include "support/web_server.h"

namespace {

ToolRun run_web(const std::string& args) {
    // env -u TZ drops any zone set where the tests run, so that each run starts from the same
    // environment. The arguments go to a shell unquoted, so one string can hold several, and a
    // case must quote what the shell would expand itself, as the bracketed address below does.
    return run_command("env -u TZ '" + std::string(QB_BINARY_DIR) + "/quillby-web' " + args + " </dev/null");
}

// Bytes sent on a connection, false when the send failed.
bool send_all(int fd, const std::string& bytes) {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE, which
    // would end the whole test program. A partial send counts as a failure, and the rest is not
    // retried.
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

TEST(WebProgram, HelpVersionAndBadArguments) {
    const ToolRun help = run_web("--help");
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the usage line.
    EXPECT_EQ(help.out.rfind("usage: quillby-web", 0), 0u) << help.out;
    for (const char* option : {"--listen", "--threads", "--cache-mib"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const ToolRun version = run_web("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("quillby-web ", 0), 0u);

    // Each entry is a whole argument string. Port 65536 is one past the largest a port can be, and
    // localhost is refused because it is a name and not a numeric address. The repeated --threads
    // shows that a second value is an error and does not replace the first.
    const char* bad[] = {"--bogus", "--listen", "--listen 127.0.0.1", "--listen 127.0.0.1:65536",
                         "--listen localhost:8080", "--listen '[::1:8080'", "--threads 0", "--threads many",
                         "--cache-mib -1", "--threads 2 --threads 3", "--help=yes"};
    for (const char* args : bad) {
        SCOPED_TRACE(args);
        const ToolRun run = run_web(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("quillby-web: ", 0), 0u) << run.err;
        // The first newline being the last character means exactly one complete line. With err
        // empty both sides would be npos and agree, so it is the prefix check above that catches a
        // silent failure.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

TEST(WebProgram, AnAddressThatCantBeBoundIsOneLineAndStatus1) {
    WebServer first = start_web_server();
    ASSERT_GT(first.port, 0) << first.first_line;
    const std::string taken = "127.0.0.1:" + std::to_string(first.port);
    // The two addresses fail for different reasons: the first server still holds its port, and the
    // second address belongs to a range reserved for documentation, which no interface here should
    // have.
    for (const std::string& address : {taken, std::string("192.0.2.1:8080")}) {
        SCOPED_TRACE(address);
        const ToolRun run = run_web("--listen " + address);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("quillby-web: can't listen on " + address + ": ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    EXPECT_EQ(stop_web_server(first), 0);
}

TEST(WebProgram, ListensOnIpv6Loopback) {
    WebServer server = start_web_server({"--listen", "[::1]:0"});
    if (server.first_line.find("can't listen") != std::string::npos || server.pid < 0)
        GTEST_SKIP() << "no IPv6 loopback here";
    // Port 0 lets the system pick a free port, so the expected text ends at the colon before the
    // number.
    EXPECT_EQ(server.first_line.rfind("quillby-web: listening on http://[::1]:", 0), 0u) << server.first_line;
    EXPECT_EQ(stop_web_server(server), 0);
}

TEST(WebProgram, ItsAnswersBuildNameChangesWithItsBytesItsClockAndTheZoneDatabase) {
    // Starts a server through the launcher, asks it for its build name and stops it again. A
    // failed start returns a text that is already 13 characters long before the reason is added,
    // so the checks for 12 characters below tell it from a build name.
    const auto build_of = [](const std::vector<std::string>& launcher) {
        WebServer server = start_web_server({}, "", launcher);
        const std::string build = server.port > 0 ? program_build_of(server.port) : "not started: " + server.first_line;
        stop_web_server(server);
        return build;
    };
    const std::string first = build_of({});
    ASSERT_EQ(first.size(), 12u) << first;
    EXPECT_EQ(build_of({}), first) << "every start of the same program";
    // A copy with a byte more at its end runs as well.
    const std::filesystem::path dir = testing::TempDir() + "quillby_build_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::filesystem::path copy = dir / "quillby-web";
    // Without overwrite_existing, copy_file would throw if a directory from an earlier run with
    // the same process id were still there.
    std::filesystem::copy_file(std::string(QB_BINARY_DIR) + "/quillby-web", copy,
                               std::filesystem::copy_options::overwrite_existing);
    // The stream is a temporary, closed at the end of this statement. The byte is therefore
    // written before the copy runs, and Linux would refuse to execute a file that is still open
    // for writing.
    std::ofstream(copy, std::ios::binary | std::ios::app) << '\n';
    std::ofstream(dir / "tzdata.zi") << "# version other\n";
    // With sh -c the copy's path becomes $0. The shift drops $1, the path of the usual program
    // that follows the launcher, and exec then runs the copy with the remaining options in the
    // shell's own process, so the stop signal reaches the server and not a shell around it.
    const std::string other_bytes = build_of({"/bin/sh", "-c", "shift; exec \"$0\" \"$@\"", copy.string()});
    EXPECT_EQ(other_bytes.size(), 12u) << other_bytes;
    EXPECT_NE(other_bytes, first) << "a program of other bytes";
    // env changes one variable and runs the unaltered program, so a different name here can come
    // only from the zone setting and not from the program's bytes.
    EXPECT_NE(build_of({"/usr/bin/env", "TZ=America/Chicago"}), first) << "another TZ";
    EXPECT_NE(build_of({"/usr/bin/env", "TZDIR=" + dir.string()}), first) << "another zone database";
    std::filesystem::remove_all(dir);
}

TEST(WebProgram, SigtermFinishesTheRequestInFlightThenExits0) {
    for (int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        WebServer server = start_web_server();
        ASSERT_GT(server.port, 0) << server.first_line;
        const int fd = connect_web(server.port);
        ASSERT_GE(fd, 0);
        // The request begun, its last line not yet sent, when the signal comes.
        ASSERT_TRUE(send_all(fd, "GET /api/printers HTTP/1.1\r\nHost: localhost\r\n"));
        // Gives the server time to accept the connection and read the unfinished request;
        // otherwise the signal could come before there is anything in flight.
        usleep(200 * 1000);
        kill(server.pid, signal_number);
        // The second pause lets the stop begin before the request is completed, so the answer has
        // to come from a server that is already shutting down.
        usleep(200 * 1000);
        // The empty line ends the headers, and Connection: close has the server close after its
        // answer, which is what the read below waits for.
        ASSERT_TRUE(send_all(fd, "Connection: close\r\n\r\n"));
        const std::string answer = receive_until_closed(fd, 5000);
        close(fd);
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 200);
        EXPECT_NE(answer.find("AMT Office Printer"), std::string::npos);
        int status = 0;
        for (int i = 0; i < 500 && waitpid(server.pid, &status, WNOHANG) == 0; ++i) usleep(10000);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        if (!WIFEXITED(status)) stop_web_server(server);
        EXPECT_LT(connect_web(server.port), 0) << "no longer listening";
    }
}

TEST(WebProgram, SigtermUnderLoadExits0Within2Seconds) {
    // Charts to draw (nothing kept) keep coming on keep-alive connections while
    // the server stops: those begun are finished, the rest are refused, and none
    // is left hanging.
    WebServer server = start_web_server({"--threads", "2", "--cache-mib", "0"});
    ASSERT_GT(server.port, 0) << server.first_line;
    std::atomic<bool> done{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int k = 0; k < 16; ++k) {
        // k is copied because the loop goes on changing it while the threads run. The rest is
        // taken by reference, so the threads must be joined before these locals go away.
        clients.emplace_back([&, k] {
            CURL* curl = curl_easy_init();   // one connection, kept alive
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, curl_body);
            HttpReply sink;
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
            // Bounds each request at 5 seconds, so a server that stops answering can't hold up the
            // joins below for good.
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
            for (int i = 0; i < 2000 && !done; ++i) {
                // The date depends on the client and the year on the round: client 0 asks for
                // 06-10 and client 15 for 06-25, with years 1950 to 2049. That makes 1600
                // different charts, and with a cache of 0 a repeated one has to be drawn again.
                const std::string url = "http://127.0.0.1:" + std::to_string(server.port) +
                                        "/chart.png?place-id=7,4,6&date=06-" + std::to_string(10 + k) +
                                        "&year=" + std::to_string(1950 + i % 100);
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                sink.body.clear();
                long status = 0;
                if (curl_easy_perform(curl) != CURLE_OK) break;   // no longer listening
                curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
                if (status == 200) ++answered;
            }
            curl_easy_cleanup(curl);
        });
    }
    // Waits up to 10 seconds (1000 times 10 ms) for 50 charts, so that the signal comes when the
    // load is really running.
    for (int i = 0; i < 1000 && answered < 50; ++i) usleep(10000);
    // This must not be an ASSERT: it would return while the threads are still joinable, and
    // destroying a joinable std::thread ends the program. The ASSERT on the exit comes only after
    // the joins.
    EXPECT_GE(answered.load(), 50) << "the charts were not being drawn";
    const auto signalled = std::chrono::steady_clock::now();
    kill(server.pid, SIGTERM);
    int status = 0;
    bool exited = false;
    // Polls for 3 seconds, longer than the 2 allowed, so a slow exit shows up as a time over the
    // limit and only a longer one as still running.
    for (int i = 0; i < 300 && !exited; ++i) {
        exited = waitpid(server.pid, &status, WNOHANG) == server.pid;
        if (!exited) usleep(10000);
    }
    const auto waited = std::chrono::steady_clock::now() - signalled;
    // Set only once the wait is over, so the clients keep up their load during the whole stop.
    done = true;
    // waitpid has already reaped the process, so its id may be reused; -1 keeps the struct from
    // naming a stranger's process.
    if (exited) server.pid = -1;
    else stop_web_server(server);
    for (std::thread& t : clients) t.join();
    ASSERT_TRUE(exited) << "still running 3 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_LT(waited, std::chrono::seconds(2));
}

}  // namespace

// quillby-web over HTTPS (--tls-cert, --tls-key) with certificates made for
// the test by openssl: answers as over HTTP, a plain request told to use
// https, a certificate and key that don't belong together refused in one
// line with status 1, and SIGHUP taking a new certificate for new
// connections while one made before goes on.
#include <fstream>
#include <sstream>

#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "support/web_server.h"

namespace fs = std::filesystem;

namespace {

// curl counts the new connections of the handle's last transfer, not of its whole life. So 0 after
// a request means that it went over a connection already open.
long connections_made(CURL* curl) {
    long count = 0;
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &count);
    return count;
}

// Gives each test two unrelated certificates, "first" and "second", and a pair of files named
// server.* that starts as a copy of the first. The server is given only the server.* paths, so a
// test can change what lies there while first.crt and second.crt stay as what a client trusts.
class Tls : public ::testing::Test {
protected:
    void SetUp() override {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        ASSERT_TRUE(scratch_.make("qb_tls_"));
        ASSERT_TRUE(make_certificate(dir(), "first"));
        ASSERT_TRUE(make_certificate(dir(), "second"));
        fs::copy_file(dir() / "first.crt", dir() / "server.crt");
        fs::copy_file(dir() / "first.key", dir() / "server.key");
    }
    const fs::path& dir() const { return scratch_.path(); }
    std::vector<std::string> tls_args() const {
        return {"--tls-cert", (dir() / "server.crt").string(), "--tls-key", (dir() / "server.key").string()};
    }
    ScratchDir scratch_;
};

TEST_F(Tls, ServesHttpsAndTellsAPlainRequestToUseIt) {
    WebServer server = start_web_server(tls_args());
    ASSERT_GT(server.port, 0) << server.first_line;
    // rfind with position 0 looks only at the start of the text, so this asks for a prefix; the
    // port after it differs from run to run.
    EXPECT_EQ(server.first_line.rfind("quillby-web: listening on https://127.0.0.1:", 0), 0u) << server.first_line;
    CURL* curl = curl_easy_init();
    const HttpReply page = https_get(curl, server.port, "/", dir() / "first.crt");
    EXPECT_EQ(page.status, 200) << page.error;
    EXPECT_EQ(page.header("content-security-policy"), "default-src 'self'; frame-ancestors 'none'");
    const HttpReply chart = https_get(curl, server.port, "/chart.png?place-id=7,4,6&date=06-21", dir() / "first.crt");
    EXPECT_EQ(chart.status, 200) << chart.error;
    // The escape ends after 89, as P is no hexadecimal digit; the four bytes are the start of the
    // PNG signature.
    EXPECT_EQ(chart.body.substr(0, 4), "\x89PNG");
    EXPECT_EQ(connections_made(curl), 0) << "the chart came on the page's connection";
    curl_easy_cleanup(curl);
    std::string answer;
    // Sent without TLS to the HTTPS port, and still answered in plain HTTP, so the client can read
    // what is wrong.
    EXPECT_EQ(raw_status(server.port, "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", &answer), 400);
    EXPECT_NE(answer.find("speaks HTTPS"), std::string::npos) << answer;
    EXPECT_EQ(stop_web_server(server), 0);
}

// Two kinds of handle matter here: "before" stays open across the signal and keeps its connection,
// while "after" is made anew for each check, since a reused handle could go on over an old
// connection and never see the new certificate.
TEST_F(Tls, SighupTakesANewCertificateAndAConnectionMadeBeforeGoesOn) {
    const fs::path err = dir() / "err.txt";
    WebServer server = start_web_server(tls_args(), err.string());
    ASSERT_GT(server.port, 0) << server.first_line;
    CURL* before = curl_easy_init();
    ASSERT_EQ(https_get(before, server.port, "/api/printers", dir() / "first.crt").status, 200);

    fs::copy_file(dir() / "second.crt", dir() / "server.crt", fs::copy_options::overwrite_existing);
    fs::copy_file(dir() / "second.key", dir() / "server.key", fs::copy_options::overwrite_existing);
    kill(server.pid, SIGHUP);
    // kill returns before the server has read the files, and nothing reports that it has, so the
    // test waits.
    usleep(300 * 1000);
    CURL* after = curl_easy_init();
    const HttpReply second = https_get(after, server.port, "/api/printers", dir() / "second.crt");
    EXPECT_EQ(second.status, 200) << second.error << ": a new connection has the new certificate";
    curl_easy_cleanup(after);
    after = curl_easy_init();
    // Status 0 means no HTTP answer at all: the client trusts only the first certificate and gives
    // up during the handshake.
    EXPECT_EQ(https_get(after, server.port, "/api/printers", dir() / "first.crt").status, 0) << "and not the old one";
    curl_easy_cleanup(after);
    const HttpReply kept = https_get(before, server.port, "/api/search?q=Erie", dir() / "first.crt");
    EXPECT_EQ(kept.status, 200) << kept.error;
    EXPECT_EQ(connections_made(before), 0) << "the connection made before SIGHUP goes on";
    curl_easy_cleanup(before);

    // A key that is not the certificate's: one line, and the certificate in use stays.
    fs::copy_file(dir() / "first.key", dir() / "server.key", fs::copy_options::overwrite_existing);
    // server.crt is still the second certificate and the key is now the first's, so the pair
    // doesn't match.
    kill(server.pid, SIGHUP);
    usleep(300 * 1000);
    after = curl_easy_init();
    EXPECT_EQ(https_get(after, server.port, "/api/printers", dir() / "second.crt").status, 200);
    curl_easy_cleanup(after);
    EXPECT_EQ(stop_web_server(server), 0);
    // Read after the server has stopped, when all it wrote is in the file. The message must be at
    // the very start, so the first, successful SIGHUP may not have written anything.
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("quillby-web: SIGHUP: can't use the certificate, the old one stays: ", 0), 0u)
        << text.str();
    // The first line break has to be the last character. An empty text would pass this too, as
    // both sides are then npos; the check above is what demands a message.
    EXPECT_EQ(text.str().find('\n'), text.str().size() - 1) << "one line: " << text.str();
}

// These servers are expected to end by themselves, so they run as plain commands, with port 0 to
// avoid a clash with a port in use.
TEST_F(Tls, ACertificateThatCantBeUsedIsOneLineAndStatus1) {
    const std::string program = "env -u TZ '" + std::string(QB_BINARY_DIR) + "/quillby-web' --listen 127.0.0.1:0 ";
    const std::string crt = (dir() / "first.crt").string(), key = (dir() / "first.key").string();
    const std::string cases[] = {
        "--tls-cert '" + crt + "' --tls-key '" + (dir() / "second.key").string() + "'",   // another's key
        "--tls-cert '" + crt + "' --tls-key '" + (dir() / "missing.key").string() + "'",
        "--tls-cert '" + key + "' --tls-key '" + key + "'",                                // a key for a certificate
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        const ToolRun run = run_command(program + args + " </dev/null");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("quillby-web: can't use the certificate: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
    // Half of the pair is a mistake in the command line, told apart by status 2 from files that
    // can't be used, which give 1.
    const ToolRun alone = run_command(program + "--tls-cert '" + crt + "' </dev/null");
    EXPECT_EQ(alone.status, 2) << "--tls-cert without --tls-key";
}

}  // namespace

// Every example the documents give is run and works: the command lines of
// README.md, the EXAMPLES of the man pages and the "e.g." values of
// quillby-predict --help. They are read from the documents themselves; the
// curl lines are asked of a server on a free loopback port.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "support/web_server.h"

namespace {

namespace fs = std::filesystem;

struct Example {
    std::string where;     // the document, for messages
    std::string command;   // as a shell runs it, program named without its folder
    std::string comment;   // the line's "# comment", without the "# "
};

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// A command line split from its trailing "# comment" (a # outside quotes).
Example split_comment(const std::string& where, const std::string& line) {
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"' || line[i] == '\'') quote = quote == 0 ? line[i] : quote == line[i] ? 0 : quote;
        if (line[i] == '#' && quote == 0 && i > 0 && line[i - 1] == ' ')
            return {where, line.substr(0, line.find_last_not_of(' ', i - 1) + 1), line.substr(line.find_first_not_of("# ", i))};
    }
    return {where, line, ""};
}

// The indented command lines of README.md that run one of the programs or
// ask the web server.
std::vector<Example> readme_examples() {
    std::vector<Example> found;
    for (const std::string& line : lines_of(std::string(QB_SOURCE_DIR) + "/README.md")) {
        if (line.rfind("    build/quillby", 0) == 0) found.push_back(split_comment("README.md", line.substr(10)));
        if (line.rfind("    curl ", 0) == 0) found.push_back(split_comment("README.md", line.substr(4)));
    }
    return found;
}

// The EXAMPLES section of a man page, roff escapes undone.
std::vector<Example> man_examples(const std::string& page) {
    std::vector<Example> found;
    bool inside = false;
    for (const std::string& line : lines_of(std::string(QB_SOURCE_DIR) + "/share/" + page)) {
        if (line.rfind(".SH", 0) == 0) inside = line == ".SH EXAMPLES";
        if (!inside || line.empty() || line[0] == '.') continue;
        std::string command;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line.compare(i, 4, "\\(aq") == 0) {
                command += '\'';
                i += 3;
                continue;
            }
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            command += line[i];
        }
        found.push_back({page, command, ""});
    }
    return found;
}

// What an option's example needs around it to make a whole request.
const std::map<std::string, std::string> kHelpContext = {
    {"--at", "--date 06-21"},
    {"--tz", "--at 3403,11815 --date 06-21"},
    {"--station", "--date 06-21"},
    {"--place", "--date 06-21"},
    {"--town-id", "--date 06-21"},
};

// The "(e.g. VALUE)" of each option in --help, as a command with that value.
std::vector<Example> help_examples() {
    const ToolRun help = run_tool({"--help"});
    EXPECT_EQ(help.status, 0);
    std::vector<Example> found;
    std::string option;
    size_t start = 0;
    while (start < help.out.size()) {
        const size_t eol = help.out.find('\n', start);
        const std::string line = help.out.substr(start, eol - start);
        start = eol + 1;
        if (line.rfind("  --", 0) == 0) option = line.substr(2, line.find(' ', 2) - 2);
        for (size_t at = line.find("e.g. "); at != std::string::npos; at = line.find("e.g. ", at + 1)) {
            size_t from = at + 5, to;
            std::string value;
            if (line[from] == '"') {
                to = line.find('"', from + 1);
                value = line.substr(from, to - from + 1);
            } else {
                to = line.find(')', from);
                value = line.substr(from, to - from);
            }
            const auto context = kHelpContext.find(option);
            EXPECT_NE(context, kHelpContext.end()) << "an example of " << option << " to complete: " << value;
            if (context == kHelpContext.end()) continue;
            found.push_back({"--help of " + option, "quillby-predict " + option + " " + value + " " + context->second, ""});
        }
    }
    return found;
}

// Runs the interactive program's command line on a terminal of its own and
// chooses Quit once the main menu shows. Its exit status, -1 on a timeout.
int run_interactive(const std::string& command, const fs::path& dir) {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &ws);
    if (child < 0) return -1;
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("TERM", "xterm-256color", 1);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string out;
    bool quit_sent = false;
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) out.append(buffer, static_cast<size_t>(n));
        }
        if (!quit_sent && out.find("Quit/Exit/End") != std::string::npos) {
            quit_sent = write(master, "H", 1) == 1;
        }
        if (waitpid(child, &status, WNOHANG) == child) {
            close(master);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(master);
    return -1;
}

TEST(DocExamples, EveryExampleRunsAndWorks) {
    std::vector<Example> examples = readme_examples();
    const size_t from_readme = examples.size();
    for (const char* page : {"quillby-predict.1", "quillby.1", "quillby-web.1"})
        for (const Example& e : man_examples(page)) examples.push_back(e);
    const size_t from_man = examples.size() - from_readme;
    for (const Example& e : help_examples()) examples.push_back(e);
    EXPECT_GT(from_readme, 10u);
    EXPECT_GT(from_man, 5u);
    EXPECT_GT(examples.size(), from_readme + from_man) << "--help has examples too";

    ScratchDir scratch;
    ASSERT_TRUE(scratch.make("qb_examples_"));
    const fs::path& dir = scratch.path();
    const std::string bin = std::string(QB_BINARY_DIR) + "/";
    WebServer asked;   // the server the curl examples ask, started at the first
    for (const Example& e : examples) {
        SCOPED_TRACE(e.where + ": " + e.command);
        if (e.command.rfind("curl ", 0) == 0) {
            // Its URL on the default address, asked of a server on a free port.
            const std::string origin = "'http://127.0.0.1:8080";
            const size_t from = e.command.find(origin);
            const size_t to = from == std::string::npos ? from : e.command.find('\'', from + 1);
            if (to == std::string::npos) {
                ADD_FAILURE() << "a URL of the default address in single quotes";
                continue;
            }
            const std::string target = e.command.substr(from + origin.size(), to - from - origin.size());
            if (asked.pid <= 0) asked = start_web_server();
            EXPECT_GT(asked.port, 0) << asked.first_line;
            const HttpReply reply = http_get(asked.port, target);
            EXPECT_EQ(reply.status, 200) << reply.error << reply.body;
            EXPECT_FALSE(reply.body.empty());
            if (e.command.find(" -o ") != std::string::npos && target.find(".png") != std::string::npos) {
                EXPECT_EQ(reply.body.substr(0, 4), "\x89PNG");
            }
            if (e.command.find(" -OJ ") != std::string::npos) {   // the file curl names from the answer
                EXPECT_NE(reply.header("content-disposition").find("\"" + e.comment + "\""), std::string::npos)
                    << reply.header("content-disposition");
            }
            if (e.comment.rfind("= quillby-predict ", 0) == 0) {
                const ToolRun same = run_command("env -u TZ '" + bin + "quillby-predict'" + e.comment.substr(17));
                EXPECT_EQ(same.status, 0) << same.err;
                EXPECT_TRUE(reply.body == same.out) << "the tool's bytes";
            }
        } else if (e.command.rfind("quillby-web", 0) == 0) {
            // Started on a free loopback port whatever address it names, then stopped.
            std::vector<std::string> args;
            std::istringstream words(e.command.substr(11));
            for (std::string w; words >> w;) args.push_back(args.empty() || args.back() != "--listen" ? w : "127.0.0.1:0");
            WebServer server = start_web_server(args);
            EXPECT_GT(server.port, 0) << server.first_line;
            EXPECT_EQ(stop_web_server(server), 0);
        } else if (e.command.rfind("quillby-predict", 0) == 0) {
            const ToolRun run =
                run_command("cd '" + dir.string() + "' && env -u TZ '" + bin + "quillby-predict'" + e.command.substr(15));
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            const size_t redirect = e.command.find("> ");
            if (redirect != std::string::npos) {
                const std::string file = e.command.substr(redirect + 2);
                EXPECT_GT(fs::file_size(dir / file), 0u) << file;
            }
        } else {
            ASSERT_EQ(e.command.rfind("quillby", 0), 0u);
            EXPECT_EQ(run_interactive("'" + bin + "quillby'" + e.command.substr(7), dir), 0);
        }
    }
    if (asked.pid > 0) {
        EXPECT_EQ(stop_web_server(asked), 0);
    }
}

}  // namespace

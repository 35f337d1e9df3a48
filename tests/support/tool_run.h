#pragma once
// Runs the built quillby-predict as a program, the way a script would, with TZ
// unset so the default zone rule applies. Shared by the tool tests of every folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ToolRun {
    int status = -1;   // exit status, -1 when the tool didn't exit normally
    std::string out;
    std::string err;
};

// Runs a shell command line and gives its exit status, stdout and stderr.
inline ToolRun run_command(const std::string& command) {
    // ctest runs test cases in parallel processes: a stderr file per run.
    static int calls = 0;
    const std::string err_path = testing::TempDir() + "quillby_stderr_" + std::to_string(getpid()) + "_" +
                                 std::to_string(++calls) + ".txt";
    const std::string cmd = command + " 2>'" + err_path + "'";
    ToolRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(err_path);
    std::stringstream ss;
    ss << err.rdbuf();
    run.err = ss.str();
    std::remove(err_path.c_str());
    return run;
}

// Arguments are passed in single quotes; none of the tests' arguments holds one.
inline ToolRun run_tool(const std::vector<std::string>& args) {
    std::string cmd = "env -u TZ '" + std::string(QB_BINARY_DIR) + "/quillby-predict'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    return run_command(cmd);
}

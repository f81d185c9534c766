// Running tarvik-cli as a child process (POSIX): its arguments, an environment
// of its own (by default nothing but LC_ALL=C.UTF-8), a work folder, and a hook
// that prepares the child (limits, user) before it starts. Its standard
// streams are caught in files.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvik::test {

struct ProcessResult {
    int status = -1;  // the exit status, or -1 when the process did not exit
    std::string out, err;
};

// A started tarvik-cli. Its streams go to files in streamDir.
class CliProcess {
public:
    // Runs in the child after its streams are set up and before exec. It may
    // call _exit() with a status of its own.
    using Preparation = std::function<void()>;

    struct Setup {
        std::vector<std::string> environment{"LC_ALL=C.UTF-8"};
        Preparation prepare;
    };

    // program: the tarvik-cli to run (the test's TARVIK_CLI_PATH).
    CliProcess(const std::string& program, const std::filesystem::path& workDir,
               const std::filesystem::path& streamDir, const std::vector<std::string>& arguments,
               const Setup& setup);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // Waits for the end and collects the streams; call once.
    ProcessResult Wait();

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::filesystem::path outPath_, errPath_;
};

// Starts and waits.
ProcessResult RunProcess(const std::string& program, const std::filesystem::path& workDir,
                         const std::filesystem::path& streamDir,
                         const std::vector<std::string>& arguments,
                         const CliProcess::Setup& setup = {});

// Every path under dir, relative, sorted, folders marked with a trailing "/".
std::string TreeListing(const std::filesystem::path& dir);

}  // namespace tarvik::test

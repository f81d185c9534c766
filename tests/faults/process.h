// Running tarvik-cli as a child process, with a hook that prepares the child
// (limits, user) before it starts.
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

    CliProcess(const std::filesystem::path& workDir, const std::filesystem::path& streamDir,
               const std::vector<std::string>& arguments, const Preparation& prepare = {});
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // Waits for the end and collects the streams; call once.
    ProcessResult Wait();

private:
    pid_t pid_ = -1;
    std::filesystem::path outPath_, errPath_;
};

// Starts and waits.
ProcessResult RunCli(const std::filesystem::path& workDir, const std::filesystem::path& streamDir,
                     const std::vector<std::string>& arguments,
                     const CliProcess::Preparation& prepare = {});

// Every path under dir, relative, sorted, folders marked with a trailing "/".
std::string TreeListing(const std::filesystem::path& dir);

}  // namespace tarvik::test

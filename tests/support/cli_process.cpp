/*
 * Starts a program as a forked child. The child runs in workDir with only the given environment,
 * after an optional hook, and its standard output and error go to files in streamDir. Wait reaps
 * the child, reads both files and deletes them, and the destructor reaps a child that Wait never
 * collected. RunProcess does both in one call, and TreeListing turns a folder tree into one sorted
 * line.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "test_files.h"

namespace tarvik::test {

namespace {

std::atomic<int> counter{0};

}  // namespace

CliProcess::CliProcess(const std::string& program, const std::filesystem::path& workDir,
                       const std::filesystem::path& streamDir,
                       const std::vector<std::string>& arguments, const Setup& setup) {
    // The process id plus a shared counter keep the file names apart across test processes and
    // across the children of one process, e.g. cli-4242-0.out.
    const std::string stem =
        "cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    outPath_ = streamDir / (stem + ".out");
    errPath_ = streamDir / (stem + ".err");

    // Everything the child needs is made before the fork.
    std::vector<std::string> strings{program};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers point into strings, which live on in the child's copy of this frame until
    // execve.
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings = setup.environment;
    std::vector<char*> env;
    for (std::string& setting : settings) env.push_back(setting.data());
    env.push_back(nullptr);
    const std::string out = outPath_.string(), err = errPath_.string(), dir = workDir.string();

    pid_ = ::fork();
    // The parent returns here. If fork fails, pid_ stays -1 and Wait reports status -1.
    if (pid_ != 0) return;
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Status 126 marks a failed redirection or folder change, and 127 a failed exec. _exit leaves
    // the parent's copied stdio buffers and exit handlers alone.
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
        ::chdir(dir.c_str()) != 0) {
        ::_exit(126);
    }
    ::close(outFd);
    ::close(errFd);
    // The hook runs after the redirection, so whatever it writes lands in the files.
    if (setup.prepare) setup.prepare();
    ::execve(argv[0], argv.data(), env.data());
    ::_exit(127);
}

CliProcess::~CliProcess() {
    // Wait sets pid_ to -1, so a child it collected is not waited for twice.
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

ProcessResult CliProcess::Wait() {
    ProcessResult result;
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
        // A child ended by a signal gives -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_ = -1;
    result.out = ReadBytes(outPath_);
    result.err = ReadBytes(errPath_);
    std::filesystem::remove(outPath_);
    std::filesystem::remove(errPath_);
    return result;
}

ProcessResult RunProcess(const std::string& program, const std::filesystem::path& workDir,
                         const std::filesystem::path& streamDir,
                         const std::vector<std::string>& arguments,
                         const CliProcess::Setup& setup) {
    CliProcess process(program, workDir, streamDir, arguments, setup);
    return process.Wait();
}

std::string TreeListing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::string name = std::filesystem::relative(entry.path(), dir).string();
        // Symbolic links to folders are listed without the slash, since the iterator does not
        // follow them.
        if (entry.is_directory() && !entry.is_symlink()) name += "/";
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    // Names are joined by single spaces, e.g. a/ a/b.txt c.h.
    for (const auto& name : names) listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

}  // namespace tarvik::test

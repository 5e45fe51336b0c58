#pragma once
// Helpers for tests that run outside programs on loopback: free ports, port
// waits with a deadline, temporary directories and child processes that are
// always ended when the test is done. Linux only.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A TCP port on 127.0.0.1 that was free a moment ago (bound to port 0, read
// back, released), or 0 when no socket could be bound.
std::uint16_t FreeLoopbackPort();

// True once something accepts TCP connections on 127.0.0.1:port; false when
// timeoutMs passes first.
bool WaitForLoopbackPort(std::uint16_t port, int timeoutMs);

// Full path of an executable found in PATH, /usr/sbin or /sbin; empty when
// it is not installed.
std::string FindProgram(const std::string& name);

// A fresh directory under $TMPDIR (or /tmp), removed with its files when the
// object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool Valid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // Path of name inside the directory.
    std::string File(const std::string& name) const;
    // Writes content to name; returns its path, or empty on failure.
    std::string Write(const std::string& name, const std::string& content) const;

  private:
    std::string path_;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

// One child program in its own process group, with stdout and stderr sent to
// a log file. Stop (or the destructor) sends SIGTERM to the group, then
// SIGKILL after the grace time, and reaps the child. The child also gets
// SIGKILL should the test program die first.
class TestProcess {
  public:
    TestProcess() = default;
    ~TestProcess();
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    // argv[0] is the program path. logPath empty: output goes to /dev/null.
    bool Start(const std::vector<std::string>& argv, const std::string& logPath = "");
    // True while the child has not exited (reaps it when it has).
    bool Running();
    // Exit status as from waitpid once the child ended, else -1.
    int Status() const { return status_; }
    pid_t Pid() const { return pid_; }
    void Stop(int graceMs = 2000);

  private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Starts the program and waits for it to listen on 127.0.0.1:port. Returns
// false (and stops it) when it exits or does not listen within timeoutMs.
bool StartAndWaitForPort(TestProcess& process, const std::vector<std::string>& argv,
                         const std::string& logPath, std::uint16_t port, int timeoutMs);

}  // namespace testsupport

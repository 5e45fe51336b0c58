/*
 * Helps tests run external programs and network daemons: finding executables, making throwaway
 * directories, picking loopback ports and waiting for them to accept connections. TestProcess
 * forks a child into its own process group with stdout and stderr sent to a log file, and Stop
 * signals that whole group, moving from SIGTERM to SIGKILL after a grace period.
 * StartAndWaitForPort joins these, checking both the child's liveness and the port until the port
 * answers or the deadline passes. All waits use a monotonic millisecond clock.
 */
#include "TestProcess.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

std::int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Sleeps the full interval even when signals interrupt it, because nanosleep writes the remaining
// time back into ts; e.g. 1500 gives {1, 500000000}.
void PauseMs(int ms) {
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return sin;
}

// One non-blocking connect attempt bounded by timeoutMs.
bool TryConnect(std::uint16_t port, int timeoutMs) {
    // A non-blocking socket lets poll bound the wait instead of the kernel's own connect time-out;
    // SO_ERROR then tells whether the pending connect succeeded or was refused.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in sin = Loopback(port);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0;
    if (!ok && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t len = sizeof error;
            ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
        }
    }
    close(fd);
    return ok;
}

// Deletes depth first; lstat is used so a symbolic link to a directory is unlinked, not followed
// into. Errors are not reported.
void RemoveTree(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir != nullptr) {
        while (dirent* e = readdir(dir)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) {
                continue;
            }
            std::string child = path + "/" + e->d_name;
            struct stat st;
            if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                RemoveTree(child);
            } else {
                unlink(child.c_str());
            }
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

}  // namespace

// Returns 0 when no socket can be made or bound.
std::uint16_t FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in sin = Loopback(0);
    std::uint16_t port = 0;
    socklen_t len = sizeof sin;
    if (bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len) == 0) {
        port = ntohs(sin.sin_port);
    }
    close(fd);
    return port;
}

// Each attempt may itself take up to 200 ms, so the call can run past timeoutMs by about that
// much; at least one attempt is made even with timeoutMs 0.
bool WaitForLoopbackPort(std::uint16_t port, int timeoutMs) {
    std::int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        if (TryConnect(port, 200)) {
            return true;
        }
        if (NowMs() >= deadline) {
            return false;
        }
        PauseMs(20);
    }
}

std::string FindProgram(const std::string& name) {
    std::string dirs;
    if (const char* path = std::getenv("PATH")) {
        dirs = path;
    }
    // The sbin directories are searched after PATH, so programs usually outside a user's PATH are
    // still found; empty entries from "::" are skipped, and an empty string means nothing
    // executable matched.
    dirs += ":/usr/sbin:/sbin:/usr/local/sbin";
    std::stringstream stream(dirs);
    std::string dir;
    while (std::getline(stream, dir, ':')) {
        if (dir.empty()) {
            continue;
        }
        std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::string();
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp rewrites the XXXXXX in place, hence the
    // writable buffer.
    std::string pattern =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/qortest.XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // On failure path_ stays empty, which Write and the destructor check.
    if (mkdtemp(buffer.data()) != nullptr) {
        path_ = buffer.data();
        // Daemons that drop privileges still have to read their files here.
        chmod(path_.c_str(), 0755);
    }
}

TempDir::~TempDir() {
    if (!path_.empty()) {
        RemoveTree(path_);
    }
}

std::string TempDir::File(const std::string& name) const {
    return path_ + "/" + name;
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
    if (path_.empty()) {
        return std::string();
    }
    std::string path = File(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    // Checked after close so a failed flush also makes Write return an empty string.
    if (!out) {
        return std::string();
    }
    chmod(path.c_str(), 0644);
    return path;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TestProcess::~TestProcess() {
    Stop();
}

// argv[0] must be a path, since execv does not search PATH; FindProgram can supply one. The char
// pointers point into argv's strings, which the child copied at fork.
bool TestProcess::Start(const std::vector<std::string>& argv, const std::string& logPath) {
    if (pid_ > 0 || argv.empty()) {
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    const char* log = logPath.empty() ? "/dev/null" : logPath.c_str();
    // Taken before fork so the child can tell whether its parent died before PR_SET_PDEATHSIG took
    // effect.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        // Child: only async-signal-safe calls from here on.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent has already exited, the death signal will never come, so the child quits
        // at once.
        if (getppid() != parent) {
            _exit(127);
        }
        // O_CLOEXEC closes these originals at execv, but the dup2 copies on 0, 1 and 2 do not
        // carry the flag, so the redirected standard descriptors survive.
        int out = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (in >= 0) {
            dup2(in, 0);
        }
        execv(args[0], args.data());
        // Reached only when execv fails; _exit skips atexit handlers and stdio buffers the child
        // inherited through fork.
        _exit(127);
    }
    setpgid(pid, pid);  // also from here, so the group exists before Stop can run
    pid_ = pid;
    // -1 marks a child not yet reaped; Running and Stop store the waitpid status here once it is.
    status_ = -1;
    return true;
}

bool TestProcess::Running() {
    if (pid_ <= 0) {
        return false;
    }
    if (status_ != -1) {
        return false;
    }
    int status = 0;
    // WNOHANG reaps without blocking; r is 0 while the child runs, and -1 on error reports it as
    // not running.
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        status_ = status;
        return false;
    }
    return r == 0;
}

void TestProcess::Stop(int graceMs) {
    if (pid_ <= 0) {
        return;
    }
    // The group is ours (the child made it); daemons that fork workers go
    // with their parent.
    kill(-pid_, SIGTERM);
    // The child is also signalled by pid, which reaches it even if it has left the group.
    kill(pid_, SIGTERM);
    std::int64_t deadline = NowMs() + graceMs;
    while (status_ == -1) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        // ECHILD means there is no such child to wait for; 0 is stored so the loop ends.
        if (r == pid_ || (r < 0 && errno == ECHILD)) {
            status_ = r == pid_ ? status : 0;
            break;
        }
        if (NowMs() >= deadline) {
            // After graceMs the group and the child get SIGKILL, which cannot be caught, followed
            // by a blocking wait for the child.
            kill(-pid_, SIGKILL);
            kill(pid_, SIGKILL);
            if (waitpid(pid_, &status, 0) == pid_) {
                status_ = status;
            } else {
                status_ = 0;
            }
            break;
        }
        PauseMs(10);
    }
    // Workers that outlived their parent in the group.
    kill(-pid_, SIGKILL);
    // Resetting pid_ makes later Stop and Running calls return at once and lets Start run again.
    pid_ = -1;
}

// Checks Running before each connect, so a child that exits early fails at once instead of waiting
// out timeoutMs; every failure after the fork calls Stop.
bool StartAndWaitForPort(TestProcess& process, const std::vector<std::string>& argv,
                         const std::string& logPath, std::uint16_t port, int timeoutMs) {
    if (!process.Start(argv, logPath)) {
        return false;
    }
    std::int64_t deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        if (!process.Running()) {
            process.Stop();
            return false;
        }
        if (TryConnect(port, 200)) {
            return true;
        }
        PauseMs(20);
    }
    process.Stop();
    return false;
}

}  // namespace testsupport

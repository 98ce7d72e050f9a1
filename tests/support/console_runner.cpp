/*
 * Runs a program in a child process, plays scripted typing and signals to it, and gathers its
 * output and the way it ended. On POSIX run_console builds the pseudo-terminal, stdin file and
 * pipes, forks, and start_child turns the child into the program. The parent then loops over one
 * deadline: advance the steps, write pending input, poll, drain the streams, look for the exit.
 * The streams append straight into the RunResult, and the step logic searches those same texts for
 * its cues. Only ended_by_abort and the printing operator are compiled on Windows.
 */
#include "console_runner.h"

#include <csignal>

namespace recio_test {

bool ended_by_abort(const RunResult &result) {
#if defined(_WIN32)
    return result.exit_code == 3 && result.signal == 0;
#else
    return result.signal == SIGABRT;
#endif
}

std::ostream &operator<<(std::ostream &os, const RunResult &r) {
    os << "\n  exit code " << r.exit_code << ", signal " << r.signal
       << (r.timed_out ? ", TIMED OUT" : "") << ", steps done " << r.steps_done;
    if (!r.failure.empty()) os << "\n  runner failure: " << r.failure;
    os << "\n  --- stdout ---\n"
       << r.out << "\n  --- stderr ---\n"
       << r.err << "\n  --- terminal ---\n"
       << r.terminal << "\n  ---";
    return os;
}

}  // namespace recio_test

// The Windows runner is in console_runner_windows.cpp.
#if !defined(_WIN32)

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <utility>

extern char **environ;

namespace recio_test {

namespace {

using Clock = std::chrono::steady_clock;

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    // The source is left at -1, so its destructor does not close the descriptor a second time.
    Fd(Fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// get and set are a matching pair of fcntl commands, F_GETFD with F_SETFD or F_GETFL with F_SETFL.
// The flag is added to those already present.
void set_flag(int fd, int get, int set, int flag) {
    int flags = fcntl(fd, get);
    if (flags >= 0) fcntl(fd, set, flags | flag);
}

// The environment of the child: ours, with the given entries added or replaced.
std::vector<std::string> child_environment(const std::vector<std::string> &extra) {
    std::vector<std::string> env;
    for (char **entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
    for (const std::string &add : extra) {
        // The key keeps its '=', so "A=1" looks for "A=" and does not replace an entry such as
        // "AB=2".
        std::string key = add.substr(0, add.find('=') + 1);
        auto same = std::find_if(env.begin(), env.end(),
                                 [&](const std::string &e) { return e.rfind(key, 0) == 0; });
        if (same != env.end())
            *same = add;
        else
            env.push_back(add);
    }
    return env;
}

// The result points into texts, which must outlive it and stay unchanged. The closing null is the
// end mark execve needs.
std::vector<char *> pointers(std::vector<std::string> &texts) {
    std::vector<char *> result;
    for (std::string &text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// An unnamed file holding text, positioned at its start.
int text_file(const std::string &text) {
    int fd = memfd_create("stdin", MFD_CLOEXEC);
    if (fd < 0) return -1;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    // The child's descriptor shares this offset; without the seek it would start reading at the
    // end and find nothing.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void start_child(const RunOptions &options, int slave, int stdin_fd, int out, int err,
                              const char *dir, char *const *argv, char *const *envp) {
    // A new session drops the inherited terminal and lets the child take the slave as its own. It
    // also makes the child leader of a process group numbered by its pid, which the kill at the
    // timeout relies on.
    setsid();
    if (options.controlling_terminal && ioctl(slave, TIOCSCTTY, 0) != 0) _exit(126);
    // A stdin file takes precedence over the terminal, which a program can then still open as its
    // controlling terminal.
    int input = stdin_fd >= 0 ? stdin_fd : slave;
    if (input < 0) input = ::open("/dev/null", O_RDONLY);
    // The copies made by dup2 lack the close-on-exec flag, so the program keeps 0, 1 and 2 while
    // the flagged originals vanish at exec.
    if (dup2(input, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    // Groups go first and the uid last, because after setuid the process may no longer have the
    // right to change its groups. Standard error is already in place, so the message below reaches
    // the caller.
    if ((options.gid >= 0 && (setgroups(0, nullptr) != 0 || setgid(options.gid) != 0)) ||
        (options.uid >= 0 && setuid(options.uid) != 0)) {
        static const char message[] = "run_console: cannot switch user\n";
        ssize_t ignored = ::write(2, message, sizeof message - 1);
        (void)ignored;
        _exit(126);
    }
    if (*dir != '\0' && chdir(dir) != 0) _exit(126);
    // The signal mask and ignored signals survive exec, so without this the program would inherit
    // them from the test process.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGTERM, SIGQUIT, SIGPIPE, SIGHUP}) signal(sig, SIG_DFL);
    signal(SIGINT, options.ignore_interrupt ? SIG_IGN : SIG_DFL);
    execve(argv[0], argv, envp);
    static const char message[] = "run_console: exec failed\n";
    ssize_t ignored = ::write(2, message, sizeof message - 1);
    (void)ignored;
    _exit(127);
}

struct Stream {
    Fd fd;
    std::string *text;
    std::size_t matched = 0;  // wait_for searches start here
};

// Reads what is there; false once the stream has ended.
bool drain(Stream &s) {
    std::array<char, 4096> chunk;
    for (;;) {
        ssize_t n = ::read(s.fd.get(), chunk.data(), chunk.size());
        if (n > 0) {
            s.text->append(chunk.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        s.fd.reset();  // end of file, or EIO from a terminal nobody holds
        return false;
    }
}

// Finds wait_for beyond what earlier steps matched; moves that stream's mark past it.
bool seen(std::array<Stream *, 3> &streams, const std::string &wait_for) {
    for (Stream *s : streams) {
        std::size_t at = s->text->find(wait_for, s->matched);
        if (at != std::string::npos) {
            s->matched = at + wait_for.size();
            return true;
        }
    }
    return false;
}

// True when the process sleeps in a system call, as while it waits for input.
bool blocked(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name stands in parentheses and may itself contain ')', so the last one counts. In "12
    // (a) b) S 1" the state letter is two characters after it.
    std::size_t end_of_name = line.rfind(')');
    return end_of_name != std::string::npos && end_of_name + 2 < line.size() &&
           line[end_of_name + 2] == 'S';
}

}  // namespace

RunResult run_console(const std::string &program, const std::vector<std::string> &args,
                      const RunOptions &options) {
    RunResult result;
    auto fail = [&](const char *what) {
        result.failure = std::string(what) + ": " + std::strerror(errno);
        return result;
    };

    // These close themselves, so an early return through fail leaks no descriptor.
    Fd master, slave, stdin_file;
    if (options.controlling_terminal) {
        int m, s;
        if (openpty(&m, &s, nullptr, nullptr, nullptr) != 0) return fail("openpty");
        master.reset(m);
        slave.reset(s);
        set_flag(m, F_GETFD, F_SETFD, FD_CLOEXEC);
        set_flag(s, F_GETFD, F_SETFD, FD_CLOEXEC);
        if (!options.translate_cr) {
            termios t{};
            tcgetattr(s, &t);
            // With ICRNL off, a typed "\r" reaches the program as it is instead of as "\n".
            t.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
            tcsetattr(s, TCSANOW, &t);
        }
    }
    // An empty text still counts as given and yields an empty file; only an absent one leaves
    // standard input to the terminal or /dev/null.
    if (options.stdin_text) {
        stdin_file.reset(text_file(*options.stdin_text));
        if (!stdin_file.open()) return fail("stdin file");
    } else if (!options.controlling_terminal) {
        stdin_file.reset(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    }
    int out_pipe[2], err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0) return fail("pipe");
    Fd out_read(out_pipe[0]), out_write(out_pipe[1]);
    if (pipe2(err_pipe, O_CLOEXEC) != 0) return fail("pipe");
    Fd err_read(err_pipe[0]), err_write(err_pipe[1]);

    // The argument and environment arrays are built before fork, since the child must not allocate
    // memory.
    std::vector<std::string> argv_texts{program};
    argv_texts.insert(argv_texts.end(), args.begin(), args.end());
    std::vector<char *> argv = pointers(argv_texts);
    std::vector<std::string> env_texts = child_environment(options.env);
    std::vector<char *> envp = pointers(env_texts);
    std::string dir = options.dir.string();

    pid_t pid = fork();
    if (pid < 0) return fail("fork");
    if (pid == 0)
        start_child(options, slave.get(), stdin_file.get(), out_write.get(), err_write.get(),
                    dir.c_str(), argv.data(), envp.data());

    // The slave stays open here until the end, so the terminal never hangs up under the
    // program, and typed input waits in it even while the program holds no descriptor.
    out_write.reset();
    // While the parent held a write end, reading that pipe would never report end of file and the
    // loop would run to its deadline.
    err_write.reset();
    stdin_file.reset();

    Stream out{std::move(out_read), &result.out};
    Stream err{std::move(err_read), &result.err};
    Stream tty{std::move(master), &result.terminal};
    for (Stream *s : {&out, &err, &tty})
        if (s->fd.open()) set_flag(s->fd.get(), F_GETFL, F_SETFL, O_NONBLOCK);
    std::array<Stream *, 3> streams{&err, &out, &tty};

    const Clock::time_point deadline = Clock::now() + options.timeout;
    std::string pending;  // typed input the terminal has not taken yet
    std::size_t next = 0;
    bool ready = false;            // the next step's wait_for has been seen
    Clock::time_point ready_at{};  // ... at this time
    bool queued = false;           // the next step's input is in pending
    int status = 0;
    bool reaped = false;

    for (;;) {
        Clock::time_point now = Clock::now();
        // Neither the child's exit nor its falling asleep wakes poll, so the loop looks again
        // after at most 20 ms.
        Clock::time_point wake = std::min(deadline, now + std::chrono::milliseconds(20));

        // Carries out as many steps as are due now. Unwritten input holds back the next step, and
        // after the child is reaped no signal may go to its pid, which could belong to another
        // process.
        while (!reaped && next < options.steps.size() && pending.empty()) {
            const Step &step = options.steps[next];
            if (!ready) {
                if (!step.wait_for.empty() && !seen(streams, step.wait_for)) break;
                ready = true;
                ready_at = now;
            }
            if (now < ready_at + step.delay) {
                wake = std::min(wake, ready_at + step.delay);
                break;
            }
            // Checked only before the input is queued; when the loop returns to the same step
            // after the write, the program may already be running on that input.
            if (step.until_blocked && !queued && !blocked(pid)) {
                wake = std::min(wake, now + std::chrono::milliseconds(2));
                break;
            }
            if (!queued) {
                queued = true;
                // A step with input "go\n" takes two passes: this one fills pending and leaves the
                // loop, and once the write has emptied it, the next pass skips this block, sends
                // the step's signal if it has one, and moves on.
                pending = step.input;
                if (!pending.empty() && !tty.fd.open()) {
                    result.failure = "input typed, but the program has no terminal";
                    pending.clear();
                }
                if (!pending.empty()) break;
            }
            if (step.signal != 0) kill(pid, step.signal);
            ++next;
            ready = false;
            queued = false;
        }

        if (!pending.empty()) {
            // The terminal may take only part of the input; the rest stays in pending, and POLLOUT
            // below wakes the loop when there is room.
            ssize_t n = ::write(tty.fd.get(), pending.data(), pending.size());
            if (n > 0) pending.erase(0, static_cast<std::size_t>(n));
        }

        std::vector<pollfd> fds;
        for (Stream *s : streams) {
            if (!s->fd.open()) continue;
            short events = POLLIN;
            if (s == &tty && !pending.empty()) events |= POLLOUT;
            fds.push_back({s->fd.get(), events, 0});
        }
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now());
        // Clamped at 0 because a negative timeout would make poll wait without limit.
        poll(fds.data(), fds.size(), static_cast<int>(std::max<long>(0, wait.count())));
        for (Stream *s : streams)
            if (s->fd.open()) drain(*s);

        if (!reaped && waitpid(pid, &status, WNOHANG) == pid) reaped = true;
        // Both pipes must end as well, so output written just before the exit is not lost. The
        // terminal is not waited for, since the slave held open here keeps it from ending.
        if (reaped && !out.fd.open() && !err.fd.open()) break;
        if (Clock::now() >= deadline) {
            if (!reaped) {
                // The group kill also reaches processes the program started in its group; the
                // second call covers a child that has not yet got to setsid.
                kill(-pid, SIGKILL);
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                reaped = true;
                result.timed_out = true;
            }
            break;
        }
    }
    // Picks up what arrived after the loop's last drain, above all when the deadline ended it.
    for (Stream *s : streams)
        if (s->fd.open()) drain(*s);

    result.steps_done = next;
    // A process either exits or is killed by a signal, so one of the two fields keeps its initial
    // value.
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace recio_test

#endif  // !_WIN32

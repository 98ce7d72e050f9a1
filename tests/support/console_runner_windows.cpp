// The console runner on Windows: the program runs without a console, standard input from
// a file or the null device, standard output and standard error through pipes of their
// own. Runs that need a terminal, signals or another user are refused (see
// runner_has_terminal).
#if defined(_WIN32)

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>

#include "console_runner.h"

namespace recio_test {

namespace {

// A handle closed when it goes out of scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle() { reset(); }
    HANDLE get() const { return h_; }
    bool open() const { return h_ != nullptr; }
    void reset(HANDLE h = nullptr) {
        if (h_ != nullptr) CloseHandle(h_);
        h_ = h == INVALID_HANDLE_VALUE ? nullptr : h;
    }

private:
    HANDLE h_ = nullptr;
};

// Quotes one argument so that the C runtime's command line parser gives it back as it is.
std::string quoted_argument(const std::string &arg) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

// A program path as Windows names it: under wine, a Unix path lies on drive Z:.
std::string windows_path(std::string path) {
    if (!path.empty() && path[0] == '/') {
        std::replace(path.begin(), path.end(), '/', '\\');
        path = "Z:" + path;
    }
    return path;
}

// The environment block of the child: ours, with the given entries added or replaced.
std::string child_environment(const std::vector<std::string> &extra) {
    std::vector<std::string> env;
    if (char *block = GetEnvironmentStringsA()) {
        for (const char *entry = block; *entry != '\0'; entry += std::strlen(entry) + 1)
            env.emplace_back(entry);
        FreeEnvironmentStringsA(block);
    }
    for (const std::string &add : extra) {
        std::string key = add.substr(0, add.find('=') + 1);
        auto same = std::find_if(env.begin(), env.end(),
                                 [&](const std::string &e) { return e.rfind(key, 0) == 0; });
        if (same != env.end())
            *same = add;
        else
            env.push_back(add);
    }
    std::string block;
    for (const std::string &entry : env) block += entry + '\0';
    return block + '\0';
}

// An inheritable file holding text, positioned at its start; it goes when the last
// handle to it is closed.
HANDLE text_file(const std::string &text, SECURITY_ATTRIBUTES *inherit) {
    char dir[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof dir, dir);
    if (length == 0 || length > MAX_PATH) return INVALID_HANDLE_VALUE;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = std::string(dir) + "recio-stdin-" + std::to_string(random());
        HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, inherit,
                               CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                               nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return h;
        }
        DWORD written = 0;
        if ((!text.empty() && (!WriteFile(h, text.data(), static_cast<DWORD>(text.size()),
                                          &written, nullptr) ||
                               written != text.size())) ||
            SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
            CloseHandle(h);
            return INVALID_HANDLE_VALUE;
        }
        return h;
    }
    return INVALID_HANDLE_VALUE;
}

// Reads the pipe into text until its writers have all gone.
void drain(HANDLE pipe, std::string *text) {
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &n, nullptr) && n > 0) text->append(chunk, n);
}

// What the run asks for that this runner cannot give, or nullptr.
const char *unsupported(const RunOptions &options) {
    if (options.ignore_interrupt || options.uid >= 0 || options.gid >= 0) return "a POSIX start";
    for (const Step &step : options.steps)
        if (!step.input.empty() || step.signal != 0) return "typed input or a signal";
    return nullptr;
}

}  // namespace

RunResult run_console(const std::string &program, const std::vector<std::string> &args,
                      const RunOptions &options) {
    RunResult result;
    auto fail = [&](const std::string &what) {
        result.failure = what + ": error " + std::to_string(GetLastError());
        return result;
    };
    if (const char *what = unsupported(options)) {
        result.failure = std::string("the run needs ") + what + "; " + no_terminal_reason;
        return result;
    }

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle input(options.stdin_text ? text_file(*options.stdin_text, &inherit)
                                    : CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  &inherit, OPEN_EXISTING, 0, nullptr));
    if (!input.open()) return fail("stdin file");
    HANDLE out_r, out_w, err_r, err_w;
    if (!CreatePipe(&out_r, &out_w, &inherit, 0)) return fail("pipe");
    Handle out_read(out_r), out_write(out_w);
    if (!CreatePipe(&err_r, &err_w, &inherit, 0)) return fail("pipe");
    Handle err_read(err_r), err_write(err_w);
    SetHandleInformation(out_r, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_r, HANDLE_FLAG_INHERIT, 0);

    std::string path = windows_path(program);
    std::string command = quoted_argument(path);
    for (const std::string &arg : args) command += " " + quoted_argument(arg);
    std::string env = child_environment(options.env);
    std::string dir = options.dir.string();

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = out_write.get();
    startup.hStdError = err_write.get();
    PROCESS_INFORMATION child{};
    // No console: "con" cannot be opened, as in CI, whoever runs the tests.
    if (!CreateProcessA(path.c_str(), command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS,
                        env.data(), dir.empty() ? nullptr : dir.c_str(), &startup, &child))
        return fail("CreateProcess " + path);
    Handle process(child.hProcess);
    CloseHandle(child.hThread);
    // Only the child holds the write ends now, so the pipes end when it does.
    out_write.reset();
    err_write.reset();
    input.reset();

    std::thread out_reader(drain, out_read.get(), &result.out);
    std::thread err_reader(drain, err_read.get(), &result.err);
    auto timeout = static_cast<DWORD>(std::max<long long>(0, options.timeout.count()));
    if (WaitForSingleObject(process.get(), timeout) == WAIT_TIMEOUT) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), INFINITE);
        result.timed_out = true;
    }
    out_reader.join();
    err_reader.join();
    DWORD code = 0;
    if (!result.timed_out && GetExitCodeProcess(process.get(), &code))
        result.exit_code = static_cast<int>(code);
    result.steps_done = options.steps.size();
    return result;
}

}  // namespace recio_test

#endif  // _WIN32

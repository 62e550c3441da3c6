#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A file descriptor that is closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Moves a close-on-exec descriptor above the three standard ones. A pipe or file opened
// while one of them is closed may land on it, and a dup2 of a descriptor onto itself in
// the child would keep its close-on-exec flag.
int above_standard_descriptors(int fd) {
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return moved;
}

// Opens `path` for writing, created or emptied, close-on-exec and above the standard
// descriptors. Answers -1 with errno set when it cannot.
int open_for_output(const std::string& path) {
    return above_standard_descriptors(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

// The file actions and attributes of one posix_spawn, released however the start ends.
class SpawnSetup {
public:
    SpawnSetup() {
        error_ = posix_spawn_file_actions_init(&actions_);
        if (error_ != 0)
            return;
        actions_ready_ = true;
        error_ = posix_spawnattr_init(&attributes_);
        attributes_ready_ = error_ == 0;
    }
    ~SpawnSetup() {
        if (attributes_ready_)
            posix_spawnattr_destroy(&attributes_);
        if (actions_ready_)
            posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Each step is skipped once one has failed; error() tells the first failure.
    void dup(int fd, int onto) {
        if (error_ == 0)
            error_ = posix_spawn_file_actions_adddup2(&actions_, fd, onto);
    }
    void open_null_input() {
        if (error_ == 0)
            error_ = posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null",
                                                      O_RDONLY, 0);
    }
    void change_directory(const std::string& path) {
        if (error_ == 0)
            error_ = posix_spawn_file_actions_addchdir_np(&actions_, path.c_str());
    }
    void default_sigpipe() {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGPIPE);
        if (error_ == 0)
            error_ = posix_spawnattr_setsigdefault(&attributes_, &signals);
        add_flag(POSIX_SPAWN_SETSIGDEF);
    }
    // The child starts with `mask` as its signal mask, not with the caller's.
    void signal_mask(const sigset_t& mask) {
        if (error_ == 0)
            error_ = posix_spawnattr_setsigmask(&attributes_, &mask);
        add_flag(POSIX_SPAWN_SETSIGMASK);
    }
    int error() const { return error_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    void add_flag(short flag) {
        flags_ = static_cast<short>(flags_ | flag);
        if (error_ == 0)
            error_ = posix_spawnattr_setflags(&attributes_, flags_);
    }

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
    bool actions_ready_ = false;
    bool attributes_ready_ = false;
    short flags_ = 0;
    int error_ = 0;
};

// Every signal held back while it lives; the previous mask comes back with it.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

    const sigset_t& previous() const { return previous_; }

private:
    sigset_t previous_;
};

// Starts `program` with `stdout_fd` as its standard output and, when not negative,
// `stderr_fd` as its error stream. Answers 0 or an errno value.
int spawn(const std::string& program, const std::vector<std::string>& arguments,
          const ChildOptions& options, int stdout_fd, int stderr_fd, pid_t& pid) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (options.null_input)
        setup.open_null_input();
    setup.dup(stdout_fd, STDOUT_FILENO);
    if (stderr_fd >= 0)
        setup.dup(stderr_fd, STDERR_FILENO);
    if (!options.working_directory.empty())
        setup.change_directory(options.working_directory);
    setup.default_sigpipe();
    // A caller that keeps the child's ID for its signal handlers gets no signal before
    // the ID is stored; the child starts with the caller's usual mask.
    std::optional<SignalsHeld> held;
    if (options.running_child != nullptr) {
        held.emplace();
        setup.signal_mask(held->previous());
    }
    if (setup.error() != 0)
        return setup.error();

    // What we printed so far comes before anything the child writes.
    std::cout.flush();
    std::fflush(stdout);
    const auto start = options.search_path ? posix_spawnp : posix_spawn;
    const int error =
        start(&pid, program.c_str(), setup.actions(), setup.attributes(), argv.data(), environ);
    if (error == 0 && options.running_child != nullptr)
        *options.running_child = pid;
    return error;
}

// Waits for the child and notes how it ended.
void wait_for(pid_t pid, ChildRun& run, const ChildOptions& options) {
    if (options.running_child != nullptr) {
        // The child's ID is given up once it has ended but before it is reaped: until
        // then no other process can have it.
        siginfo_t ended;
        while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0 &&
               errno == EINTR) {
        }
        *options.running_child = 0;
    }
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid)
        return;
    if (WIFEXITED(status))
        run.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
}

// Hands the output to `reader` in pieces until it ends or the reader declines.
void read_pieces(int fd, const ChildOutputReader& reader) {
    std::string piece;
    char buffer[4096];
    bool reading = true;
    while (reading) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        for (ssize_t i = 0; i < count && reading; ++i) {
            piece.push_back(buffer[i]);
            if (buffer[i] == '\n' || piece.size() == child_output_piece_limit) {
                reading = reader(piece);
                piece.clear();
            }
        }
    }
    if (reading && !piece.empty())
        reader(piece);
}

ChildRun failed(ChildRun::Failure failure, int error) {
    ChildRun run;
    run.failure = failure;
    run.error = error;
    return run;
}

// The error file of ChildOptions::into_file, opened before the start; otherwise none.
Descriptor open_error_file(const ChildOptions& options) {
    if (options.errors != ChildOptions::into_file)
        return Descriptor();
    return Descriptor(open_for_output(options.error_path));
}

} // namespace

std::string ChildRun::reason() const {
    return std::strerror(error);
}

std::string ChildRun::ending() const {
    if (signal == 0)
        return "exit status " + std::to_string(exit_status);
    const char* name = sigabbrev_np(signal);
    return name != nullptr ? std::string("killed by SIG") + name
                           : "killed by signal " + std::to_string(signal);
}

ChildRun run_child_reading_output(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const ChildOutputReader& reader, const ChildOptions& options) {
    Descriptor error_file = open_error_file(options);
    if (options.errors == ChildOptions::into_file && error_file.get() < 0)
        return failed(ChildRun::output_file, errno);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return failed(ChildRun::start, errno);
    Descriptor read_end(above_standard_descriptors(ends[0]));
    const int read_error = errno;
    Descriptor write_end(above_standard_descriptors(ends[1]));
    const int write_error = errno;
    if (read_end.get() < 0)
        return failed(ChildRun::start, read_error);
    if (write_end.get() < 0)
        return failed(ChildRun::start, write_error);

    const int stderr_fd =
        options.errors == ChildOptions::with_output ? write_end.get() : error_file.get();
    pid_t pid = -1;
    const int error = spawn(program, arguments, options, write_end.get(), stderr_fd, pid);
    // Only the child may hold the write end, or the output would never end.
    write_end.close();
    error_file.close();
    if (error != 0)
        return failed(ChildRun::start, error);

    read_pieces(read_end.get(), reader);
    // Closed before the wait: a child blocked on a full pipe gets SIGPIPE instead.
    read_end.close();
    ChildRun run;
    wait_for(pid, run, options);
    return run;
}

ChildRun run_child_into_file(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& output_path, const ChildOptions& options) {
    Descriptor output(open_for_output(output_path));
    if (output.get() < 0)
        return failed(ChildRun::output_file, errno);
    Descriptor error_file = open_error_file(options);
    if (options.errors == ChildOptions::into_file && error_file.get() < 0)
        return failed(ChildRun::output_file, errno);

    const int stderr_fd =
        options.errors == ChildOptions::with_output ? output.get() : error_file.get();
    pid_t pid = -1;
    const int error = spawn(program, arguments, options, output.get(), stderr_fd, pid);
    output.close();
    error_file.close();
    if (error != 0)
        return failed(ChildRun::start, error);
    ChildRun run;
    wait_for(pid, run, options);
    return run;
}

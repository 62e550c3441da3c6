#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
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
    // Hands the descriptor over; it is no longer closed here.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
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

// Starts `program` with `stdout_fd` as its standard output. Answers 0 or an errno value.
int spawn(const std::string& program, const std::vector<std::string>& arguments, int stdout_fd,
          pid_t& pid) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0)
        return error;
    posix_spawnattr_t attributes;
    error = posix_spawnattr_init(&attributes);
    if (error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }

    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    error = posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
    if (error == 0)
        error = posix_spawnattr_setsigdefault(&attributes, &default_signals);
    if (error == 0)
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    if (error == 0) {
        // What we printed so far comes before anything the child writes to the error stream.
        std::cout.flush();
        std::fflush(stdout);
        error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

void wait_for(pid_t pid) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// A started child and the read end of its output pipe. Finishing closes the pipe before
// it waits, so a child blocked on a full pipe gets SIGPIPE instead of waiting for us.
class PipedChild {
public:
    PipedChild(pid_t pid, int read_fd) : pid_(pid), output_(read_fd) {}
    ~PipedChild() { finish(); }
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    int output() const { return output_.get(); }
    void finish() {
        output_.close();
        if (pid_ > 0)
            wait_for(pid_);
        pid_ = -1;
    }

private:
    pid_t pid_;
    Descriptor output_;
};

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

} // namespace

std::string ChildRun::reason() const {
    return std::strerror(error);
}

ChildRun run_child_reading_output(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const ChildOutputReader& reader) {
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

    pid_t pid = -1;
    const int error = spawn(program, arguments, write_end.get(), pid);
    // Only the child may hold the write end, or the output would never end.
    write_end.close();
    if (error != 0)
        return failed(ChildRun::start, error);

    PipedChild child(pid, read_end.release());
    read_pieces(child.output(), reader);
    child.finish();
    return ChildRun();
}

ChildRun run_child_into_file(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& output_path) {
    const int fd = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(ChildRun::output_file, errno);
    Descriptor output(above_standard_descriptors(fd));
    if (output.get() < 0)
        return failed(ChildRun::output_file, errno);

    pid_t pid = -1;
    const int error = spawn(program, arguments, output.get(), pid);
    output.close();
    if (error != 0)
        return failed(ChildRun::start, error);
    wait_for(pid);
    return ChildRun();
}

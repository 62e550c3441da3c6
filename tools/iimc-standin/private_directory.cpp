#include "private_directory.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int interruptions[] = {SIGINT, SIGTERM, SIGHUP};

// What the signal handler reads: set while the interruptions are held back, and only
// read by the handler.
volatile std::sig_atomic_t running_child = 0;
std::array<char, PATH_MAX> directory_path{};
std::array<char, PATH_MAX> file_path{};
struct sigaction previous_actions[std::size(interruptions)];
bool ours[std::size(interruptions)] = {};

bool plain_path(const std::string& s) {
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '.' ||
              c == '-' || c == '+'))
            return false;
    return !s.empty() && s[0] == '/';
}

// Only async-signal-safe calls: the child first, so that it cannot outlive the program,
// then the file and the directory, then the signal's own ending.
extern "C" void end_by_signal(int signal) {
    const pid_t child = static_cast<pid_t>(running_child);
    if (child > 0) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (file_path[0] != '\0')
        ::unlink(file_path.data());
    if (directory_path[0] != '\0')
        ::rmdir(directory_path.data());
    struct sigaction default_action = {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal, &default_action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // not reached: the default action of these signals ends us
}

// The interruptions held back while it lives.
class InterruptionsHeld {
public:
    InterruptionsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : interruptions)
            sigaddset(&set, s);
        ::sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~InterruptionsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

private:
    sigset_t previous_;
};

bool copy_path(std::array<char, PATH_MAX>& to, const std::string& path) {
    if (path.size() >= to.size())
        return false;
    std::memcpy(to.data(), path.c_str(), path.size() + 1);
    return true;
}

} // namespace

PrivateDirectory::PrivateDirectory(const std::string& prefix, const std::string& file_name) {
    const char* env = std::getenv("TMPDIR");
    const std::string base = env && plain_path(env) ? env : "/tmp";
    std::string pattern = base + "/" + prefix + "XXXXXX";
    const std::string file = pattern + "/" + file_name;
    if (file.size() >= file_path.size()) {
        error_ = std::strerror(ENAMETOOLONG);
        return;
    }
    // No interruption between the making of the directory and the handlers that know it.
    InterruptionsHeld held;
    if (mkdtemp(pattern.data()) == nullptr) {
        error_ = std::strerror(errno);
        return;
    }
    path_ = pattern;
    file_ = path_ + "/" + file_name;
    copy_path(directory_path, path_);
    copy_path(file_path, file_);
    running_child = 0;

    struct sigaction action = {};
    action.sa_handler = end_by_signal;
    sigemptyset(&action.sa_mask);
    for (int s : interruptions)
        sigaddset(&action.sa_mask, s);
    for (std::size_t k = 0; k < std::size(interruptions); ++k) {
        ::sigaction(interruptions[k], nullptr, &previous_actions[k]);
        ours[k] = previous_actions[k].sa_handler != SIG_IGN;
        if (ours[k])
            ::sigaction(interruptions[k], &action, nullptr);
    }
    handling_ = true;
}

PrivateDirectory::~PrivateDirectory() {
    // An interruption from here on is delivered after the removal, as it would have been.
    InterruptionsHeld held;
    if (handling_)
        for (std::size_t k = 0; k < std::size(interruptions); ++k)
            if (ours[k])
                ::sigaction(interruptions[k], &previous_actions[k], nullptr);
    directory_path[0] = '\0';
    file_path[0] = '\0';
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

volatile std::sig_atomic_t* PrivateDirectory::child() {
    return &running_child;
}

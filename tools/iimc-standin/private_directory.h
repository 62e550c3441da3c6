#ifndef VELKOR_IIMC_CHECK_PRIVATE_DIRECTORY_H
#define VELKOR_IIMC_CHECK_PRIVATE_DIRECTORY_H

#include <csignal>
#include <string>

// A directory of the program's own under the temporary directory ($TMPDIR when it is an
// absolute path of plain characters, else /tmp), meant to hold one file, file(). It is
// removed with what it holds when the object goes, and also when SIGINT, SIGTERM or SIGHUP
// ends the program while the object lives: the program then first ends the child whose
// process ID stands in child() (SIGKILL, and waits for it), removes the file and the
// directory, and ends by that same signal, as it would have without the object. A signal
// that was ignored when the object was made stays ignored.
//
// One object at a time: the signal handlers are the process's.
class PrivateDirectory {
public:
    // Makes <temporary directory>/<prefix>XXXXXX; `file_name` names its one file.
    PrivateDirectory(const std::string& prefix, const std::string& file_name);
    ~PrivateDirectory();
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;

    // Whether the directory was made; error() says why not.
    bool ok() const { return !path_.empty(); }
    const std::string& error() const { return error_; }
    // The path of the one file, removed with the directory.
    const std::string& file() const { return file_; }
    // Where the process ID of a running child goes (0 when none): see ChildOptions.
    volatile std::sig_atomic_t* child();

private:
    std::string path_, file_, error_;
    bool handling_ = false; // the signal handlers are ours
};

#endif

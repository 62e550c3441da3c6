/*
 * Builds the shared pieces of SMV model text from an automaton's location list and writes a
 * finished model text to a file. The text helpers only read the automaton and return strings for
 * the callers to join. The writer ignores SIGXFSZ for as long as it runs, through a scoped guard
 * that restores the earlier action. It turns the first failing step of open, write, flush or close
 * into a warning and an answer of false.
 */
#include "smv_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// `signal` ignored while it lives; the previous action comes back with it.
class SignalIgnored {
public:
    explicit SignalIgnored(int signal) : signal_(signal) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        // The earlier action is saved in previous_ so the destructor can put it back.
        sigaction(signal_, &ignore, &previous_);
    }
    ~SignalIgnored() { sigaction(signal_, &previous_, nullptr); }
    SignalIgnored(const SignalIgnored&) = delete;
    SignalIgnored& operator=(const SignalIgnored&) = delete;

private:
    int signal_;
    struct sigaction previous_;
};

// The reason of the failed call before, never "Success".
int last_error() {
    // A failing call that left errno at 0 is reported as EIO.
    return errno != 0 ? errno : EIO;
}

} // namespace

std::string smv_location_booleans(const Automaton& aut) {
    std::string text;
    for (const State& s : aut.stateList)
        text += s.name + "  : boolean;\n";
    return text;
}

std::string smv_ltl_property(const std::vector<std::string>& formulas, const std::string& target) {
    std::string text = "LTLSPEC !(";
    // Each formula gets a trailing "&"; formulas {"(G !(a))"} with target t give "LTLSPEC !((G
    // !(a))&(F t))", and no formulas give "LTLSPEC !((F t))".
    for (const std::string& formula : formulas)
        text += formula + "&";
    return text + "(F " + target + "))";
}

std::string smv_only_location(const Automaton& aut, const State& location) {
    std::string text;
    const char* conjunction = "";
    for (const State& other : aut.stateList) {
        text += conjunction;
        // For locations a, b and c and location b, this yields "!a&b&!c".
        if (other.name != location.name)
            text += "!";
        text += other.name;
        conjunction = "&";
    }
    return text;
}

bool smv_write_model_file(const std::string& path, const std::string& text) {
    // Under a file size limit a write past it fails with EFBIG instead of ending velkor.
    const SignalIgnored size_limit(SIGXFSZ);
    // Cleared so that last_error can tell a call that set errno from one that left it.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "w");
    int error = file == nullptr ? last_error() : 0;
    if (file != nullptr) {
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
            std::fflush(file) != 0)
            error = last_error();
        // fclose runs even after a failed write so the stream is released; its error counts only
        // when nothing failed before, so the first reason is the one reported.
        if (std::fclose(file) != 0 && error == 0)
            error = last_error();
    }
    if (error == 0)
        return true;
    std::cerr << "Warning: cannot write the proof model file " << path << ": "
              << std::strerror(error) << std::endl;
    return false;
}

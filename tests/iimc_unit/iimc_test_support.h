#ifndef VELKOR_TESTS_IIMC_TEST_SUPPORT_H
#define VELKOR_TESTS_IIMC_TEST_SUPPORT_H

#include "Automaton.h"
#include "nusmv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

// Reaches the private file-name builders of a nusmv.
class NusmvTestAccess {
public:
    static std::string file_name(nusmv& n) { return n.get_file_name(); }
    static std::string file_name2(nusmv& n) { return n.get_file_name2(); }
};

namespace iimc_test {

namespace fs = std::filesystem;

struct Edge {
    const char* from;
    const char* to;
};

// A numbered automaton with the given locations (`initial` marked so) and transitions,
// in list order. Held by pointer: a nusmv keeps its address.
inline std::unique_ptr<Automaton> automaton(const std::string& name,
                                            std::initializer_list<const char*> locations,
                                            const std::string& initial,
                                            std::initializer_list<Edge> edges) {
    auto a = std::make_unique<Automaton>(name);
    for (const char* location : locations) {
        a->stateList.emplace_back(location);
        a->stateList.back().isInitial = location == initial;
    }
    int label = 0;
    for (const Edge& e : edges) {
        a->transitionList.emplace_back(e.to, "e" + std::to_string(label++));
        a->transitionList.back().from = e.from;
    }
    EXPECT_TRUE(a->initial());
    return a;
}

// Hands the stretch of the named locations to `proof`.
inline void forbid(nusmv& proof, Automaton& a, std::initializer_list<const char*> names) {
    std::vector<int> ids;
    for (const char* name : names)
        ids.push_back(a.searchState(name)->ID);
    proof.add_IIS_path(ids.data(), static_cast<int>(ids.size()));
}

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline void write_program(const fs::path& path, const std::string& script) {
    write_file(path, script);
    ::chmod(path.c_str(), 0755);
}

// A fresh directory for one test, made the working directory for the test's duration
// (the tests of one executable may share a process) and removed afterwards.
class WorkingDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "velkor-iimc-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = fs::canonical(pattern);
        enter(root_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Makes `path` the working directory, creating it when missing.
    void enter(const fs::path& path) {
        fs::create_directories(path);
        fs::current_path(path);
        here_ = fs::current_path();
    }

    fs::path root_;
    fs::path here_;

private:
    fs::path previous_;
};

} // namespace iimc_test

#endif

#ifndef VELKOR_TESTS_NUSMV_TEST_SUPPORT_H
#define VELKOR_TESTS_NUSMV_TEST_SUPPORT_H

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

// Reads the private fields of a nusmv.
class NusmvTestAccess {
public:
    static const std::vector<std::string>& formulas(const nusmv& n) { return n.IIS_path; }
    static const std::string& target(const nusmv& n) { return n.target; }
    static const std::string& dirpath(const nusmv& n) { return n.dirpath; }
    static std::string file_name(nusmv& n) { return n.get_file_name(); }
};

namespace nusmv_test {

struct Edge {
    const char* from;
    const char* to;
};

// A numbered automaton named `name` with the given locations (`initial` marked so) and
// transitions, in list order. Held by pointer: a nusmv keeps its address.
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

// The IDs of the named locations, for add_IIS_path.
inline std::vector<int> ids(Automaton& a, std::initializer_list<const char*> names) {
    std::vector<int> result;
    for (const char* name : names)
        result.push_back(a.searchState(name)->ID);
    return result;
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline void write_program(const std::filesystem::path& path, const std::string& script) {
    write_file(path, script);
    ::chmod(path.c_str(), 0755);
}

// A fresh directory that the test works in: the working directory is changed to it for
// the test and restored afterwards (tests of one executable may share one process), and
// the directory is removed with everything in it.
class WorkingDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "velkor-nusmv-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = std::filesystem::canonical(pattern);
        enter(root_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Makes `path` the working directory (created when missing).
    void enter(const std::filesystem::path& path) {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        here_ = std::filesystem::current_path();
    }

    std::filesystem::path root_;
    std::filesystem::path here_;

private:
    std::filesystem::path previous_;
};

} // namespace nusmv_test

#endif

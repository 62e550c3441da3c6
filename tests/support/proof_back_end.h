#ifndef VELKOR_TESTS_SUPPORT_PROOF_BACK_END_H
#define VELKOR_TESTS_SUPPORT_PROOF_BACK_END_H

// Shared by the tests of the proof back end (class nusmv) in both programs, velkor and
// velkor-iimc: automata built in memory, the stretches handed over by location name, and
// a scratch working directory holding proof/.

#include "Automaton.h"
#include "nusmv.h"
#include "support/files.h"
#include "support/working_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Reads the private fields and file-name builders of a nusmv. An accessor that a test
// program never calls is never compiled into it, so file_name2(), whose builder exists in
// velkor-iimc only, is safe here.
class NusmvTestAccess {
public:
    static const std::vector<std::string>& formulas(const nusmv& n) { return n.IIS_path; }
    static const std::string& target(const nusmv& n) { return n.target; }
    static const std::string& dirpath(const nusmv& n) { return n.dirpath; }
    static std::string file_name(nusmv& n) { return n.get_file_name(); }
    static std::string file_name2(nusmv& n) { return n.get_file_name2(); }
};

namespace test_support {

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
inline std::vector<int> ids(Automaton& a, const std::vector<const char*>& names) {
    std::vector<int> result;
    for (const char* name : names)
        result.push_back(a.searchState(name)->ID);
    return result;
}

// Hands the stretch of the named locations to `proof`.
inline void forbid(nusmv& proof, Automaton& a, const std::vector<const char*>& names) {
    std::vector<int> stretch = ids(a, names);
    proof.add_IIS_path(stretch.data(), static_cast<int>(stretch.size()));
}

// A scratch working directory with an empty proof/, where the model file is written.
class ProofDirectoryTest : public WorkingDirectoryTest {
protected:
    void SetUp() override {
        WorkingDirectoryTest::SetUp();
        std::filesystem::create_directory(here_ / "proof");
    }
};

// dump_file() in the working directory `here` without proof/: one warning that names the
// file, and the directory is not made behind the user's back.
inline void expect_dump_without_proof_directory_warns(const std::filesystem::path& here) {
    std::filesystem::remove(here / "proof");
    auto a = automaton("A", {"a"}, "a", {});
    nusmv proof(a.get(), 0);
    testing::internal::CaptureStderr();
    proof.dump_file();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: cannot write the proof model file " + here.string() +
                  "/proof/A.smv: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(here / "proof"));
}

} // namespace test_support

#endif

/*
 * Checks what nusmv records: the target location's name, the relative "proof" directory, and one
 * LTL formula per forbidden stretch. A stretch becomes "(G !(...))" over its location names joined
 * by "&", with the k-th name (counting from 0) preceded by k "X " operators. The formulas are kept
 * in the order they were added, including repeats. The model file name is the working directory,
 * then "proof/", then the automaton name with ".smv". It is read again at each call and falls back
 * to "." with a message when the directory's path is too long.
 */
#include "support/proof_back_end.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

TEST(NusmvConstruction, KeepsTargetNameAndStartsWithoutFormulas) {
    auto a = automaton("train", {"far", "near", "past"}, "near", {{"near", "past"}});
    nusmv proof(a.get(), a->searchState("past")->ID);
    // NusmvTestAccess reads nusmv's private state, so the tests can check it before any file is
    // written.
    EXPECT_EQ(NusmvTestAccess::target(proof), "past");
    EXPECT_EQ(NusmvTestAccess::dirpath(proof), "proof");
    EXPECT_TRUE(NusmvTestAccess::formulas(proof).empty());
}

struct FormulaCase {
    std::vector<const char*> stretch;
    const char* formula;
};

TEST(NusmvStretchFormula, OneFormulaPerStretch) {
    auto a =
        automaton("A", {"a", "b", "c", "loc_2"}, "a", {{"a", "b"}, {"b", "c"}, {"c", "loc_2"}});
    const FormulaCase cases[] = {
        {{"a"}, "(G !(a))"},
        {{"a", "b"}, "(G !(a&X b))"},
        {{"a", "b", "c"}, "(G !(a&X b&X X c))"},
        {{"b", "c", "loc_2", "b"}, "(G !(b&X c&X X loc_2&X X X b))"},
    };
    // For example, {"a", "b", "c"} gives "a", "X b" and "X X c", joined by "&". A location may
    // appear twice, as b does in the last case.
    for (const FormulaCase& c : cases) {
        nusmv proof(a.get(), 0);
        forbid(proof, *a, c.stretch);
        ASSERT_EQ(NusmvTestAccess::formulas(proof).size(), 1u);
        EXPECT_EQ(NusmvTestAccess::formulas(proof)[0], c.formula);
    }
}

TEST(NusmvStretchFormula, EmptyStretchGivesEmptyConjunction) {
    auto a = automaton("A", {"a"}, "a", {});
    nusmv proof(a.get(), 0);
    int unused = 0;
    // add_IIS_path takes a pointer to location IDs and a count. With a count of 0 or -3 no name is
    // written, so the conjunction is empty.
    proof.add_IIS_path(&unused, 0);
    proof.add_IIS_path(&unused, -3);
    EXPECT_EQ(NusmvTestAccess::formulas(proof), (std::vector<std::string>{"(G !())", "(G !())"}));
}

TEST(NusmvStretchFormula, KeepsEveryStretchInOrderAndLeavesThePathAlone) {
    auto a = automaton("A", {"a", "b"}, "a", {{"a", "b"}, {"b", "a"}});
    nusmv proof(a.get(), 1);
    std::vector<int> ab = ids(*a, {"a", "b"});
    std::vector<int> ba = ids(*a, {"b", "a"});
    const std::vector<int> ab_before = ab;
    proof.add_IIS_path(ab.data(), 2);
    proof.add_IIS_path(ba.data(), 2);
    proof.add_IIS_path(ab.data(), 2);
    // The third formula repeats the first, so equal stretches are not merged.
    EXPECT_EQ(NusmvTestAccess::formulas(proof),
              (std::vector<std::string>{"(G !(a&X b))", "(G !(b&X a))", "(G !(a&X b))"}));
    // The unchanged array shows that add_IIS_path leaves the caller's path as it was.
    EXPECT_EQ(ab, ab_before);
}

class NusmvFileName : public WorkingDirectoryTest {};

TEST_F(NusmvFileName, WorkingDirectoryThenProofThenAutomatonName) {
    auto a = automaton("train", {"a"}, "a", {});
    nusmv proof(a.get(), 0);
    const std::string expected = here_.string() + "/proof/train.smv";
    EXPECT_EQ(NusmvTestAccess::file_name(proof), expected);
    // Read anew at every call, and nothing is created.
    enter(here_ / "elsewhere");
    // After enter(), here_ names the new directory, so the same call now yields a different name.
    EXPECT_EQ(NusmvTestAccess::file_name(proof), here_.string() + "/proof/train.smv");
    EXPECT_FALSE(std::filesystem::exists(here_ / "proof"));
}

// A working directory whose absolute path has exactly `length` characters.
std::filesystem::path directory_of_length(const std::filesystem::path& root, std::size_t length) {
    std::filesystem::path path = root;
    while (path.string().size() < length) {
        // One character of the room is for the separator. For example, with 201 left, taking 200
        // would leave a last component with no characters, so 198 is taken and 2 are left for the
        // next round.
        const std::size_t room = length - path.string().size() - 1;
        // Leave room for at least one character in a last component.
        std::size_t take = std::min<std::size_t>(room, 200);
        if (room > take && room - take < 2)
            take -= 2;
        path /= std::string(take, 'd');
    }
    return path;
}

TEST_F(NusmvFileName, LongestReadableWorkingDirectory) {
    auto a = automaton("m", {"a"}, "a", {});
    nusmv proof(a.get(), 0);
    // At 254 characters the working directory is still read, and nothing is written to standard
    // error.
    enter(directory_of_length(root_, 254));
    ASSERT_EQ(here_.string().size(), 254u);
    testing::internal::CaptureStderr();
    const std::string name = NusmvTestAccess::file_name(proof);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(name, here_.string() + "/proof/m.smv");
}

TEST_F(NusmvFileName, TooLongWorkingDirectoryStandsAsDot) {
    auto a = automaton("m", {"a"}, "a", {});
    nusmv proof(a.get(), 0);
    // At 255 characters each call prints the message without a line break and uses "." in place of
    // the directory.
    enter(directory_of_length(root_, 255));
    ASSERT_EQ(here_.string().size(), 255u);
    testing::internal::CaptureStderr();
    const std::string first = NusmvTestAccess::file_name(proof);
    const std::string second = NusmvTestAccess::file_name(proof);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "failed to get name of the current directory!"
              "failed to get name of the current directory!");
    EXPECT_EQ(first, "./proof/m.smv");
    EXPECT_EQ(second, "./proof/m.smv");
}

} // namespace

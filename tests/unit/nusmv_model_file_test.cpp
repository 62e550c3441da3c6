/*
 * Checks the model file that dump_file writes to proof/<automaton name>.smv under the working
 * directory. It has a boolean per location and a state variable whose values are the location
 * names prefixed with "s_". The LTLSPEC negates the stretch formulas and "(F target)", all joined
 * by "&". An INVAR ties each state value to its own location being true and the others false. An
 * ASSIGN starts in the initial location and lists each location's successors, and the target keeps
 * its value. One fixed worked example and several single-line cases pin the format.
 */
#include "support/proof_back_end.h"
#include "support/worked_example_models.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

class NusmvModelFile : public ProofDirectoryTest {
protected:
    std::string written(const std::string& automaton_name) {
        // The path matches the one nusmv builds, relative to the fixture's working directory.
        return read_file(here_ / "proof" / (automaton_name + ".smv"));
    }
};

TEST_F(NusmvModelFile, WorkedExample) {
    auto a = automaton("A", {"a", "b", "t"}, "a", {{"a", "b"}, {"b", "t"}, {"b", "a"}});
    nusmv proof(a.get(), a->searchState("t")->ID);
    forbid(proof, *a, {"a", "b"});
    proof.dump_file();
    EXPECT_EQ(written("A"), worked_example_state_model);
}

TEST_F(NusmvModelFile, OneLocationThatIsTheTarget) {
    auto a = automaton("solo", {"a"}, "a", {{"a", "a"}});
    nusmv proof(a.get(), 0);
    proof.dump_file();
    // With no stretches the spec is "(F a)" alone. The one location's case line keeps s_a, and the
    // file ends at "esac;" with no line feed.
    EXPECT_EQ(written("solo"), "MODULE main\nVAR\na  : boolean;\nstate :{s_a};\n"
                               "LTLSPEC !((F a))\nINVAR ((state=s_a)->a)\nASSIGN\n"
                               "init(state) := s_a;\nnext(state) :=\ncase\n"
                               "state = s_a: s_a;\nTRUE : state;\nesac;");
}

// One line of the file for automata that differ from the worked example in one respect.
struct LineCase {
    const char* what;
    std::unique_ptr<Automaton> (*make)();
    const char* target;
    const char* line;
};

TEST_F(NusmvModelFile, EdgeCaseLines) {
    const LineCase cases[] = {
        {"the initial location need not come first; the target keeps its value",
         [] {
             // init takes the initial location a, even though t is listed first.
             return automaton("A", {"t", "a"}, "a", {{"t", "a"}, {"a", "t"}});
         },
         "t", "init(state) := s_a;\nnext(state) :=\ncase\nstate = s_t: s_t;\n"},
        {"a dead end keeps its value",
         [] {
             return automaton("A", {"a", "d", "t"}, "a", {{"a", "d"}, {"a", "t"}});
         },
         "t", "state = s_d: s_d;\n"},
        {"two transitions to one location",
         [] {
             // Both transitions appear, so duplicate successors are not merged.
             return automaton("A", {"a", "b"}, "a", {{"a", "b"}, {"a", "b"}});
         },
         "b", "state = s_a: {s_b,s_b};\n"},
        {"a self loop of a location other than the target",
         [] {
             return automaton("A", {"a", "b"}, "a", {{"a", "a"}, {"a", "b"}});
         },
         "b", "state = s_a: {s_a,s_b};\n"},
        {"two locations of one name: no negation between them",
         [] {
             // Each location's own name is positive and every other name is negated, except names
             // equal to its own. That is why the x rows read "x&x".
             return automaton("A", {"a", "x", "x"}, "a", {{"a", "x"}});
         },
         "a", "INVAR ((state=s_a)->a&!x&!x)&((state=s_x)->!a&x&x)&((state=s_x)->!a&x&x)\n"},
        {"names are written unchanged",
         [] {
             // The "$", "?", "~" and quote characters reach the file without any escaping.
             return automaton("A", {"$q?~1", "\"w"}, "$q?~1", {{"$q?~1", "\"w"}});
         },
         "\"w", "state :{s_$q?~1,s_\"w};\nLTLSPEC !((F \"w))\n"},
    };
    // Every case names its automaton A, so each dump overwrites the same file before its line is
    // searched for.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Automaton> a = c.make();
        nusmv proof(a.get(), a->searchState(c.target)->ID);
        proof.dump_file();
        EXPECT_NE(written("A").find(c.line), std::string::npos) << written("A");
    }
}

TEST_F(NusmvModelFile, FormulasInOrderEachFollowedByConjunction) {
    auto a = automaton("A", {"a", "b", "c"}, "a", {{"a", "b"}, {"b", "c"}});
    nusmv proof(a.get(), a->searchState("c")->ID);
    forbid(proof, *a, {"b"});
    forbid(proof, *a, {"a", "b", "c"});
    proof.dump_file();
    // Each formula is followed by "&", and "(F c)" comes last.
    EXPECT_NE(written("A").find("\nLTLSPEC !((G !(b))&(G !(a&X b&X X c))&(F c))\nINVAR "),
              std::string::npos);
}

TEST_F(NusmvModelFile, WrittenAnewEachTime) {
    auto a = automaton("A", {"a"}, "a", {});
    // The old 10000-byte content is longer than the new model, so the absence of '#' shows that
    // the file was truncated, not overwritten in place.
    write_file(here_ / "proof" / "A.smv", std::string(10000, '#'));
    nusmv proof(a.get(), 0);
    proof.dump_file();
    const std::string once = written("A");
    EXPECT_EQ(once.find('#'), std::string::npos);
    // A second dump gives the same bytes, because the file depends only on the automaton and its
    // formulas.
    proof.dump_file();
    EXPECT_EQ(written("A"), once);
}

TEST_F(NusmvModelFile, MissingProofDirectoryIsReportedNotCreated) {
    expect_dump_without_proof_directory_warns(here_);
}

} // namespace

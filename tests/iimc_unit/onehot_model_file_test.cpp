// The one-hot model file of velkor-iimc, byte for byte.
#include "support/proof_back_end.h"
#include "support/worked_example_models.h"

#include <functional>

namespace {

using namespace test_support;

// written() builds a nusmv for the target's ID, hands the stretches over in order, dumps the model
// and reads proof/<automaton name>.smv below the working directory.
class OneHotModelFile : public ProofDirectoryTest {
public:
    // Writes the file of `a` with the target `target` after handing over `stretches`,
    // and returns its contents.
    std::string written(Automaton& a, const char* target,
                        std::initializer_list<std::initializer_list<const char*>> stretches) {
        nusmv proof(&a, a.searchState(target)->ID);
        for (const auto& stretch : stretches)
            forbid(proof, a, stretch);
        proof.dump_file();
        return read_file(here_ / "proof" / (a.automatonName + ".smv"));
    }
};

TEST_F(OneHotModelFile, WorkedExample) {
    auto a = automaton("A", {"a", "b", "t"}, "a", {{"a", "b"}, {"b", "t"}, {"b", "a"}});
    // Locations a, b, t with a->b, b->t, b->a and stretch (a, b) must reproduce the shared fixture
    // text byte for byte.
    EXPECT_EQ(written(*a, "t", {{"a", "b"}}), worked_example_one_hot_model);
}

TEST_F(OneHotModelFile, EdgeCases) {
    struct Case {
        const char* what;
        std::function<std::string(OneHotModelFile&)> write;
        std::string expected;
    };
    const Case cases[] = {
        {"no stretch, a target with transitions of its own, a dead end before it",
         [](OneHotModelFile& t) {
             // d has no transitions and t is the target, so both get the bare next-of-itself rule;
             // t's own transition to a is not written.
             auto a = automaton("B", {"a", "d", "t"}, "a", {{"a", "d"}, {"a", "t"}, {"t", "a"}});
             return t.written(*a, "t", {});
         },
         "MODULE main\nVAR\na  : boolean;\nd  : boolean;\nt  : boolean;\n"
         "LTLSPEC !((F t))\nINVAR (a&!d&!t)|(!a&d&!t)|(!a&!d&t)\nASSIGN\n"
         "init(a) := TRUE;\ninit(d) := FALSE;\ninit(t) := FALSE;\n"
         "TRANS a -> (next(d)|next(t));\nTRANS d -> next(d)\nTRANS t -> next(t)\n"},
        {"two transitions to one location, a self-loop, the initial location listed last",
         [](OneHotModelFile& t) {
             // Transitions repeat as given, so a->b twice becomes (next(b)|next(b)); the self-loop
             // b->b keeps the parenthesized form; stretches keep their order and duplicates.
             auto a = automaton("C", {"t", "b", "a"}, "a", {{"a", "b"}, {"a", "b"}, {"b", "b"}});
             return t.written(*a, "t", {{"b", "b", "t"}, {"b"}, {"b"}});
         },
         "MODULE main\nVAR\nt  : boolean;\nb  : boolean;\na  : boolean;\n"
         "LTLSPEC !((G !(b&X b&X X t))&(G !(b))&(G !(b))&(F t))\n"
         "INVAR (t&!b&!a)|(!t&b&!a)|(!t&!b&a)\nASSIGN\n"
         "init(t) := FALSE;\ninit(b) := FALSE;\ninit(a) := TRUE;\n"
         "TRANS t -> next(t)\nTRANS b -> (next(b));\nTRANS a -> (next(b)|next(b));\n"},
        {"one location, initial and target",
         [](OneHotModelFile& t) {
             // A single location gives an INVAR of just its name, with no negations.
             auto a = automaton("D", {"a"}, "a", {{"a", "a"}});
             return t.written(*a, "a", {});
         },
         "MODULE main\nVAR\na  : boolean;\nLTLSPEC !((F a))\nINVAR (a)\nASSIGN\n"
         "init(a) := TRUE;\nTRANS a -> next(a)\n"},
        {"two locations that share a name",
         [](OneHotModelFile& t) {
             // Equal names are not merged: each location keeps its own declaration, init and TRANS
             // lines, and the INVAR patterns repeat the name, as in (a&a&!t).
             auto a = automaton("E", {"a", "a", "t"}, "a", {{"a", "t"}});
             return t.written(*a, "t", {});
         },
         "MODULE main\nVAR\na  : boolean;\na  : boolean;\nt  : boolean;\n"
         "LTLSPEC !((F t))\nINVAR (a&a&!t)|(a&a&!t)|(!a&!a&t)\nASSIGN\n"
         "init(a) := TRUE;\ninit(a) := TRUE;\ninit(t) := FALSE;\n"
         "TRANS a -> (next(t));\nTRANS a -> (next(t));\nTRANS t -> next(t)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.write(*this), c.expected);
    }
}

TEST_F(OneHotModelFile, WrittenAnewOverALongerFile) {
    auto a = automaton("A", {"a"}, "a", {});
    // The old file is longer than the new text, so any x left after it would show the file was not
    // truncated.
    write_file(here_ / "proof" / "A.smv", std::string(5000, 'x'));
    EXPECT_EQ(written(*a, "a", {}), "MODULE main\nVAR\na  : boolean;\nLTLSPEC !((F a))\n"
                                    "INVAR (a)\nASSIGN\ninit(a) := TRUE;\nTRANS a -> next(a)\n");
}

TEST_F(OneHotModelFile, MissingProofDirectoryIsReported) {
    expect_dump_without_proof_directory_warns(here_);
}

// Both names are absolute, under proof in the working directory, built from the automaton's name
// with .smv and .aig.
TEST_F(OneHotModelFile, FileNamesBesideEachOther) {
    auto a = automaton("train", {"a"}, "a", {});
    nusmv proof(a.get(), 0);
    EXPECT_EQ(NusmvTestAccess::file_name(proof), here_.string() + "/proof/train.smv");
    EXPECT_EQ(NusmvTestAccess::file_name2(proof), here_.string() + "/proof/train.aig");
}

} // namespace

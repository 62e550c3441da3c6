// Runs the built velkor program as a user would: in a fresh working directory holding the
// fixture model, optionally a proof/ directory and the NuSMV stand-in linked as NuSMV,
// and compares everything it prints and its exit status with what the user must see.

#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "usage_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

// What the working directory holds besides the fixture model.
enum class Setup {
    Bare,        // nothing: the proof step cannot write its model file
    ProofDir,    // proof/ but no model checker
    WithChecker, // proof/ and the NuSMV stand-in linked as NuSMV
};

// One row of the table: the arguments passed, what prepare puts into the working directory, and
// the streams and exit status expected. kCases fills the fields with brace initialisers in
// declaration order, so rows that check no proof file can leave out the last two fields, and those
// stay empty.
struct CliCase {
    const char* name;
    std::vector<std::string> args;
    // Rows that need the named file to be missing or not a model, such as MissingModelFile or
    // DirectoryAsModelFile with ".", leave this null so nothing is copied.
    const char* fixture; // copied into the working directory under its own name; or null
    Setup setup;
    // Expected streams. "{cwd}" stands for the working directory; "{any}" for any text.
    std::string out;
    std::string err;
    // Compared with the exit status run_program reports; most rows expect 0 even when an error is
    // printed.
    int status;
    // When not empty: the proof model file proof/<name>.smv must exist and hold this text.
    std::string proof_file = {};
    std::string proof_file_holds = {};
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the framed title velkor prints: a newline, two spaces, the text, then a newline, two
// spaces and as many dashes as the text has characters; for example "ab" gives "\n  ab\n  --\n".
std::string heading(const std::string& text) {
    return "\n  " + text + "\n  " + std::string(text.size(), '-') + "\n";
}

// The message every run that names a model file starts its standard output with, even when the
// file then fails to open.
std::string parsing(const std::string& file) {
    return heading("Parsing file " + file + ".");
}

// Ends with the web page and the contact of the configured build, then a blank line; CliIimc below
// checks the form this takes when both are empty.
const std::string kUsage = std::string("Usage: velkor [OPTIONS] <filename> <bound>\n"
                                       "\n"
                                       "Command line options:\n"
                                       " -help  more information:\n"
                                       "\n"
                                       "For further information visit: ") +
                           velkor_web_page + "\nor contact " + velkor_contact + "\n\n";

// Printed in place of a verdict whenever -help is given, and those rows expect exit status 1.
const std::string kHelp = "velkor - bounded reachability checker for linear hybrid automata\n"
                          "\n"
                          "The following options are available\n"
                          "-algorithm=concurrent(default) or auto or primal or dual(the solving "
                          "algorithm used by GLPK)\n"
                          "  \n";

// Written to the error stream, not standard output, with exit status 0.
const std::string kNotPositive = "The step threshold must be a positive integer!\n";

// The closing block of every verdict. Rows where no linear program was solved expect an empty
// algorithm name and zero calls: statistics("", 0) gives "LP solver: GLPK\nSolving algorithm:
// \nTotal calls: 0\n".
std::string statistics(const std::string& algorithm, int calls) {
    return "LP solver: GLPK\nSolving algorithm: " + algorithm +
           "\nTotal calls: " + std::to_string(calls) + "\n";
}

// chain.ha: the target l3 lies three feasible steps away.
std::string chain_reached(const std::string& algorithm = "Concurrent") {
    // The algorithm name defaults to "Concurrent"; rows that pass -algorithm before the bound
    // expect "Primal" or "Dual" here.
    return parsing("chain.ha") + "l3 is reachable\npath:init^start^l1^up^l2^done^l3\n" +
           statistics(algorithm, 1);
}
// A bound below three leaves no path to l3 to check, so no solver call is made and the algorithm
// name is empty.
const std::string kChainNotWithinBound =
    parsing("chain.ha") + "l3 is not reachable under the given bound\n" + statistics("", 0);

// tank.ha: the one route to spill is infeasible, and blocking it leaves none at all.
const std::string kTankVerdict = parsing("tank.ha") +
                                 "spill is not reachable under the given bound\n" +
                                 statistics("Concurrent", 1);
// Expected when the checker run succeeds; kTankVerdict alone is expected when the proof step
// cannot write its file or run the checker.
const std::string kTankProved = kTankVerdict + "The target location is not reachable in general!\n";

// The bound rows show how the table expects the bound text to be read. "2.9" acts like 2, so l3 is
// not reached, while "3.9" acts like 3 and reaches it. "4294967297" acts like 1 and is not
// reached, while "4294967299" acts like 3 and reaches l3. "2147483648" and the twenty-digit number
// are rejected as not positive. A leading "-" makes the argument a flag, which is why "-3" warns
// and prints the usage text.
const std::vector<CliCase> kCases = {
    // The command line itself.
    {"NoArguments", {}, nullptr, Setup::WithChecker, kUsage, "", 1},
    {"FileAlone", {"chain.ha"}, "chain.ha", Setup::WithChecker, kUsage, "", 0},
    {"BoundZero", {"chain.ha", "0"}, "chain.ha", Setup::WithChecker, "", kNotPositive, 0},
    {"BoundWithoutDigits",
     {"chain.ha", "abc"},
     "chain.ha",
     Setup::WithChecker,
     "",
     kNotPositive,
     0},
    {"HexadecimalBoundReadsAsZero",
     {"chain.ha", "0x10"},
     "chain.ha",
     Setup::WithChecker,
     "",
     kNotPositive,
     0},
    {"TrailingLettersIgnored",
     {"chain.ha", "10abc"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     "",
     0},
    {"FractionCutNotRoundedUp",
     {"chain.ha", "2.9"},
     "chain.ha",
     Setup::WithChecker,
     kChainNotWithinBound,
     "",
     0},
    {"FractionCutToItsIntegerPart",
     {"chain.ha", "3.9"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     "",
     0},
    {"LeadingBlanksAndPlusSign",
     {"chain.ha", " \t+3"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     "",
     0},
    {"BoundKeepsLow32BitsOf2To32Plus1",
     {"chain.ha", "4294967297"},
     "chain.ha",
     Setup::WithChecker,
     kChainNotWithinBound,
     "",
     0},
    {"BoundKeepsLow32BitsOf2To32Plus3",
     {"chain.ha", "4294967299"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     "",
     0},
    {"BoundOf2To31IsNegative",
     {"chain.ha", "2147483648"},
     "chain.ha",
     Setup::WithChecker,
     "",
     kNotPositive,
     0},
    {"BoundBeyondLongSaturates",
     {"chain.ha", "99999999999999999999"},
     "chain.ha",
     Setup::WithChecker,
     "",
     kNotPositive,
     0},
    {"NegativeBoundIsAFlag",
     {"chain.ha", "-3"},
     "chain.ha",
     Setup::WithChecker,
     kUsage,
     "Warning: illegal flag (3) ignored\n",
     0},
    {"BoundBeforeFileName", {"3", "chain.ha"}, "chain.ha", Setup::WithChecker, "", kNotPositive, 0},
    {"ThirdPlainArgumentPositive",
     {"chain.ha", "3", "5"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached() + kUsage,
     "",
     0},
    {"ThirdPlainArgumentNotPositive",
     {"chain.ha", "3", "0"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     kNotPositive,
     0},
    {"MissingModelFile",
     {"absent.ha", "3"},
     nullptr,
     Setup::WithChecker,
     parsing("absent.ha"),
     "*** Error opening `absent.ha' ***\n",
     0},
    {"MissingModelFileThenThirdArgument",
     {"absent.ha", "3", "4"},
     nullptr,
     Setup::WithChecker,
     parsing("absent.ha") + kUsage,
     "*** Error opening `absent.ha' ***\n",
     0},

    // Flags.
    {"HelpBeforeFileName",
     {"-help", "chain.ha", "3"},
     "chain.ha",
     Setup::WithChecker,
     kHelp,
     "",
     1},
    {"HelpWithValueAfterBound",
     {"chain.ha", "3", "-help=no", "-bogus"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached() + kHelp,
     "",
     1},
    {"DebugAfterBoundComesTooLate",
     {"chain.ha", "3", "-debug=true"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     "",
     0},
    {"AlgorithmAfterBoundComesTooLate",
     {"-algorithm=dual", "chain.ha", "3", "-algorithm=primal"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached("Dual"),
     "",
     0},
    {"DebugBeforeBoundAnnouncesEveryCheck",
     {"-debug=true", "chain.ha", "3"},
     "chain.ha",
     Setup::WithChecker,
     parsing("chain.ha") +
         "*****************Automaton Information*********************\nAutomaton:chain\n"
         "variable:x\nLocation Name:init ID:0\nInvariant:\nFlow Condition:\nx:0;0\n\n"
         "Location Name:l1 ID:1\nInvariant:\ncontraint:x <=1\n{any}"
         "\nchecking:init^start^l1^up^l2^done^l3\nl3 is reachable\n{any}",
     "",
     0},
    {"DebugNeedsTheValueTrue",
     {"-debug", "-debug=yes", "-debug=TRUE", "chain.ha", "3"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     "",
     0},
    {"LoneDashAndDoubleDash",
     {"-", "--debug=true", "chain.ha", "3"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     "Warning: illegal flag () ignored\nWarning: illegal flag (-debug=true) ignored\n",
     0},
    {"FlagNamesAreCaseSensitive",
     {"-Debug=true", "chain.ha", "3"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     "Warning: illegal flag (Debug=true) ignored\n",
     0},
    {"AlgorithmPrimal",
     {"-algorithm=primal", "chain.ha", "3"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached("Primal"),
     "",
     0},
    {"LaterAlgorithmWinsAndSecondValueIgnored",
     {"-algorithm=primal", "-algorithm=dual=primal", "chain.ha", "3"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached("Dual"),
     "",
     0},
    {"AutoAndEmptyKeepTheAlgorithm",
     {"-algorithm=primal", "-algorithm=auto", "-algorithm=", "-algorithm", "chain.ha", "3"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached("Primal"),
     "",
     0},
    {"ProofFalseStillProves",
     {"-proof=false", "tank.ha", "2"},
     "tank.ha",
     Setup::WithChecker,
     kTankProved,
     "",
     0},

    // Verdicts and the proof step.
    {"ReachableWithWitness",
     {"chain.ha", "3"},
     "chain.ha",
     Setup::WithChecker,
     chain_reached(),
     "",
     0,
     "chain.smv",
     "LTLSPEC !((F l3))"},
    {"NoCandidateWithinBound",
     {"chain.ha", "2"},
     "chain.ha",
     Setup::WithChecker,
     kChainNotWithinBound,
     "",
     0,
     "chain.smv",
     "LTLSPEC !((F l3))"},
    {"UnreachableAndProvedInGeneral",
     {"tank.ha", "2"},
     "tank.ha",
     Setup::WithChecker,
     kTankProved,
     "",
     0,
     "tank.smv",
     "LTLSPEC !((G !(fill&X spill))&(F spill))"},
    {"UnreachableAtLargerBound",
     {"tank.ha", "30"},
     "tank.ha",
     Setup::WithChecker,
     kTankProved,
     "",
     0},
    {"ProofWithoutProofDirectory",
     {"tank.ha", "2"},
     "tank.ha",
     Setup::Bare,
     kTankVerdict,
     "Warning: cannot write the proof model file {cwd}/proof/tank.smv: No such file or "
     "directory\n",
     0},
    {"ProofWithoutChecker",
     {"tank.ha", "2"},
     "tank.ha",
     Setup::ProofDir,
     kTankVerdict,
     "Warning: cannot run {cwd}/NuSMV: No such file or directory\n",
     0,
     "tank.smv",
     "(G !(fill&X spill))"},
    {"PathCheckError",
     {"uninitialised.ha", "3"},
     "uninitialised.ha",
     Setup::WithChecker,
     parsing("uninitialised.ha") + "error!\n" + statistics("", 1),
     "error:some variable is not initalized!\n",
     0},

    // Numbers close together in single precision: the verdicts are exact.
    {"ExactWitnessWhereGuardsAlmostContradict",
     {"close_guard.ha", "2"},
     "close_guard.ha",
     Setup::WithChecker,
     parsing("close_guard.ha") + "T is reachable\npath:s0^go^L^fin^T\n" +
         statistics("Concurrent", 1),
     "",
     0},
    {"InvariantMissedByARoundingIsInfeasible",
     {"missed_invariant.ha", "3"},
     "missed_invariant.ha",
     Setup::WithChecker,
     parsing("missed_invariant.ha") + "t is not reachable under the given bound\n" +
         statistics("Concurrent", 1) + "The target location is not reachable in general!\n",
     "",
     0,
     "A.smv",
     "(G !(s0&X a&X X b))"},
    {"SolverWithoutVerdictIsDecidedExactly",
     {"rates_far_apart.ha", "4"},
     "rates_far_apart.ha",
     Setup::WithChecker,
     parsing("rates_far_apart.ha") + "T is reachable\npath:s0^go^l1^e1^l2^e2^l3^e3^T\n" +
         statistics("Concurrent", 1),
     "",
     0},

    // Faults in the model file.
    {"ModelErrorRejectsTheAutomaton",
     {"unknown_variable.ha", "3"},
     "unknown_variable.ha",
     Setup::WithChecker,
     parsing("unknown_variable.ha") +
         "Parse error in line 6: Unknown identifier 'y'.\n"
         "Parse error in line 6: Location:goal every continuous variable must have its flow "
         "condition!\n"
         "Syntax Error!\n",
     "",
     0},
    {"GrammarErrorStopsReading",
     {"missing_semicolon.ha", "3"},
     "missing_semicolon.ha",
     Setup::WithChecker,
     parsing("missing_semicolon.ha") + "Parse error in line 6: syntax error\n",
     "",
     0},
    {"TargetIsNotALocation",
     {"no_target.ha", "3"},
     "no_target.ha",
     Setup::WithChecker,
     parsing("no_target.ha") + "The target is not a location!\n",
     "",
     0},
    {"DirectoryAsModelFile",
     {".", "3"},
     nullptr,
     Setup::WithChecker,
     parsing("."),
     "input in flex scanner failed\n",
     2},
};

// Each search resumes just past the text put in, so a replacement that itself contains `from` is
// not replaced again. For example, replacing "{cwd}" with "/t" in "{cwd}/proof/{cwd}" gives
// "/t/proof/t".
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Whether `text` is `pattern`, in which each "{any}" stands for any text.
bool matches(const std::string& pattern, const std::string& text) {
    // The wildcard is matched by plain substring search, so the pattern's other braces have no
    // special meaning.
    const std::string wildcard = "{any}";
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // Splits the pattern at each wildcard; n wildcards give n + 1 pieces, some possibly empty. For
    // example, "a{any}b{any}c" gives "a", "b" and "c", and "{any}" gives two empty pieces.
    for (std::size_t at = pattern.find(wildcard); at != std::string::npos;
         at = pattern.find(wildcard, from)) {
        pieces.push_back(pattern.substr(from, at - from));
        from = at + wildcard.size();
    }
    pieces.push_back(pattern.substr(from));
    // With no wildcard the whole text must equal the pattern.
    if (pieces.size() == 1)
        return pattern == text;

    // The first piece must be a prefix of the text, because nothing comes before it.
    if (text.compare(0, pieces.front().size(), pieces.front()) != 0)
        return false;
    std::size_t position = pieces.front().size();
    // The middle pieces are found left to right at their earliest place after the previous match.
    // Taking the earliest place leaves the most text for the pieces that follow.
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        position = text.find(pieces[i], position);
        if (position == std::string::npos)
            return false;
        position += pieces[i].size();
    }
    const std::string& last = pieces.back();
    // The last piece must be a suffix that starts at or after the end of the part already matched.
    // For "ab{any}b" against "ab", the position is 2 and the last piece has size 1, but the text
    // size 2 is less than 3, so the match fails instead of reusing the final "b".
    return text.size() >= position + last.size() &&
           text.compare(text.size() - last.size(), last.size(), last) == 0;
}

// Copies the fixture from VELKOR_E2E_FIXTURES under its own name. Both ProofDir and WithChecker
// create proof/, but only WithChecker links NuSMV to VELKOR_NUSMV_STANDIN. These std::filesystem
// calls throw on failure, which fails the test before the program runs.
void prepare(const ScratchDirectory& dir, const CliCase& c) {
    if (c.fixture != nullptr)
        fs::copy_file(fs::path(VELKOR_E2E_FIXTURES) / c.fixture, fs::path(dir.path()) / c.fixture);
    if (c.setup != Setup::Bare)
        fs::create_directory(fs::path(dir.path()) / "proof");
    if (c.setup == Setup::WithChecker)
        fs::create_symlink(VELKOR_NUSMV_STANDIN, fs::path(dir.path()) / "NuSMV");
}

class Cli : public testing::TestWithParam<CliCase> {};

// Each case gets a fresh ScratchDirectory, so files the proof step writes in one case cannot
// affect another.
TEST_P(Cli, PrintsAndEndsAsExpected) {
    const CliCase& c = GetParam();
    ScratchDirectory dir;
    prepare(dir, c);

    // The program runs in the scratch directory, so the relative file names in c.args and the
    // NuSMV link resolve there.
    const ProgramRun run = run_program(VELKOR_PROGRAM, c.args, dir.path());

    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, c.status);
    // The scratch path differs on each run, so it is put into the expected streams only now.
    const std::string out = replace_all(c.out, "{cwd}", dir.path());
    const std::string err = replace_all(c.err, "{cwd}", dir.path());
    // Without a wildcard an exact EXPECT_EQ shows a diff on failure; with one, the real output is
    // streamed into the failure message instead.
    if (out.find("{any}") == std::string::npos)
        EXPECT_EQ(run.out, out);
    else
        EXPECT_TRUE(matches(out, run.out)) << "standard output:\n" << run.out;
    EXPECT_EQ(run.err, err);

    // ASSERT_TRUE ends the test if the file is missing, so read_file is never called on a path
    // that does not exist.
    if (!c.proof_file.empty()) {
        const fs::path file = fs::path(dir.path()) / "proof" / c.proof_file;
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_NE(read_file(file).find(c.proof_file_holds), std::string::npos) << read_file(file);
    }
}

// gtest requires each generated test name to be unique and made of letters, digits and
// underscores, and the name field of each row must follow this.
INSTANTIATE_TEST_SUITE_P(Table, Cli, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CliCase>& info) {
                             return std::string(info.param.name);
                         });

// For the case "a{any}b{any}c" against "acb", the prefix "a" matches and "b" is found at index 2,
// leaving position 3. The last piece "c" would need a size of 4, so the match fails.
TEST(Matches, WildcardPieces) {
    EXPECT_TRUE(matches("a{any}c", "abbc"));
    EXPECT_TRUE(matches("a{any}c", "ac"));
    EXPECT_FALSE(matches("a{any}c", "abb"));
    EXPECT_FALSE(matches("a{any}b{any}c", "acb"));
    EXPECT_TRUE(matches("{any}", ""));
    EXPECT_FALSE(matches("ab{any}b", "ab"));
}

// velkor-iimc names no web page and no contact, so its usage text ends in two empty lines.
TEST(CliIimc, UsageTextWithoutWebPageAndContact) {
    // Runs with no arguments in an empty directory, so only the usage text and exit status 1 are
    // expected.
    ScratchDirectory dir;
    const ProgramRun run = run_program(VELKOR_IIMC_PROGRAM, {}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Usage: velkor [OPTIONS] <filename> <bound>\n"
                       "\n"
                       "Command line options:\n"
                       " -help  more information:\n"
                       "\n"
                       "\n");
    EXPECT_EQ(run.err, "");
}

} // namespace

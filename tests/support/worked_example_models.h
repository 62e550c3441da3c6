#ifndef VELKOR_TESTS_SUPPORT_WORKED_EXAMPLE_MODELS_H
#define VELKOR_TESTS_SUPPORT_WORKED_EXAMPLE_MODELS_H

// The proof model files of one small automaton, byte for byte: locations a (initial), b
// and t (the target), transitions a->b, b->t, b->a, and the forbidden stretch (a, b).
// The tests of the programs that write these files expect them, and the tests of the
// stand-ins that read them start from them, so writer and reader agree on one text.

namespace test_support {

// As velkor writes it: one state variable that names the location.
inline constexpr char worked_example_state_model[] =
    "MODULE main\n"
    "VAR\n"
    "a  : boolean;\n"
    "b  : boolean;\n"
    "t  : boolean;\n"
    "state :{s_a,s_b,s_t};\n"
    "LTLSPEC !((G !(a&X b))&(F t))\n"
    "INVAR ((state=s_a)->a&!b&!t)&((state=s_b)->!a&b&!t)&((state=s_t)->!a&!b&t)\n"
    "ASSIGN\n"
    "init(state) := s_a;\n"
    "next(state) :=\n"
    "case\n"
    "state = s_a: {s_b};\n"
    "state = s_b: {s_t,s_a};\n"
    "state = s_t: s_t;\n"
    "TRUE : state;\n"
    "esac;";

// As velkor-iimc writes it: one boolean a location, exactly one of them true.
inline constexpr char worked_example_one_hot_model[] = "MODULE main\n"
                                                       "VAR\n"
                                                       "a  : boolean;\n"
                                                       "b  : boolean;\n"
                                                       "t  : boolean;\n"
                                                       "LTLSPEC !((G !(a&X b))&(F t))\n"
                                                       "INVAR (a&!b&!t)|(!a&b&!t)|(!a&!b&t)\n"
                                                       "ASSIGN\n"
                                                       "init(a) := TRUE;\n"
                                                       "init(b) := FALSE;\n"
                                                       "init(t) := FALSE;\n"
                                                       "TRANS a -> (next(b));\n"
                                                       "TRANS b -> (next(t)|next(a));\n"
                                                       "TRANS t -> next(t)\n";

} // namespace test_support

#endif

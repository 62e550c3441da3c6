// Fischer's mutual exclusion protocol for two processes, flattened into one automaton:
// the safe parameter choice.
//
// Each process i has a clock xi and goes idle (I) -> request (R) -> wait (W) -> critical
// (C) -> idle. It may request only while the shared lock is 0, must set the lock to i
// within 1 time unit of its request (invariant xi <= 1 in R), and may enter its
// critical section once it has waited at least 2 time units (xi >= 2) and the lock still
// holds i; otherwise it goes back to idle. Leaving the critical section frees the lock.
// A location is named after both processes' states and the lock: RW_2 means process 1
// requests, process 2 waits, the lock holds 2. Every location where both processes are
// critical is the one location collision.
//
// The wait (2) is longer than the request deadline (1), so mutual exclusion holds.
//
// What velkor answers:
//   bound 1 to 6: collision is not reachable under the given bound (no path to check).
//   bound 7 to 13: not reachable under the given bound, after 4 path checks, each of
//     which blocks a stretch such as II_0, RI_0, RR_0, RW_2, RC_2.
//   bound 14 and more: not reachable under the given bound after 6 path checks, and
//     "The target location is not reachable in general!": the 6 blocked stretches cut
//     every route to collision.
// fischer_unsafe.ha has the parameters swapped.
automaton fischer
var: x1, x2;
loc start: while true wait { x1' == 0 & x2' == 0 }
    when true sync begin do { x1' := 0 & x2' := 0 } goto II_0;
loc II_0: while true wait { x1' == 1 & x2' == 1 }
    when true sync try1 do { x1' := 0 } goto RI_0;
    when true sync try2 do { x2' := 0 } goto IR_0;
loc RI_0: while x1 <= 1 wait { x1' == 1 & x2' == 1 }
    when true sync set1 do { x1' := 0 } goto WI_1;
    when true sync try2 do { x2' := 0 } goto RR_0;
loc IR_0: while x2 <= 1 wait { x1' == 1 & x2' == 1 }
    when true sync try1 do { x1' := 0 } goto RR_0;
    when true sync set2 do { x2' := 0 } goto IW_2;
loc WI_1: while true wait { x1' == 1 & x2' == 1 }
    when x1 >= 2 sync enter1 goto CI_1;
loc RR_0: while x1 <= 1 & x2 <= 1 wait { x1' == 1 & x2' == 1 }
    when true sync set1 do { x1' := 0 } goto WR_1;
    when true sync set2 do { x2' := 0 } goto RW_2;
loc IW_2: while true wait { x1' == 1 & x2' == 1 }
    when x2 >= 2 sync enter2 goto IC_2;
loc CI_1: while true wait { x1' == 1 & x2' == 1 }
    when true sync exit1 goto II_0;
loc WR_1: while x2 <= 1 wait { x1' == 1 & x2' == 1 }
    when x1 >= 2 sync enter1 goto CR_1;
    when true sync set2 do { x2' := 0 } goto WW_2;
loc RW_2: while x1 <= 1 wait { x1' == 1 & x2' == 1 }
    when true sync set1 do { x1' := 0 } goto WW_1;
    when x2 >= 2 sync enter2 goto RC_2;
loc IC_2: while true wait { x1' == 1 & x2' == 1 }
    when true sync exit2 goto II_0;
loc CR_1: while x2 <= 1 wait { x1' == 1 & x2' == 1 }
    when true sync exit1 goto IR_0;
    when true sync set2 do { x2' := 0 } goto CW_2;
loc WW_2: while true wait { x1' == 1 & x2' == 1 }
    when x1 >= 2 sync retry1 goto IW_2;
    when x2 >= 2 sync enter2 goto WC_2;
loc WW_1: while true wait { x1' == 1 & x2' == 1 }
    when x1 >= 2 sync enter1 goto CW_1;
    when x2 >= 2 sync retry2 goto WI_1;
loc RC_2: while x1 <= 1 wait { x1' == 1 & x2' == 1 }
    when true sync set1 do { x1' := 0 } goto WC_1;
    when true sync exit2 goto RI_0;
loc CW_2: while true wait { x1' == 1 & x2' == 1 }
    when true sync exit1 goto IW_0;
    when x2 >= 2 sync enter2 goto collision;
loc WC_2: while true wait { x1' == 1 & x2' == 1 }
    when x1 >= 2 sync retry1 goto IC_2;
    when true sync exit2 goto WI_0;
loc CW_1: while true wait { x1' == 1 & x2' == 1 }
    when true sync exit1 goto IW_0;
    when x2 >= 2 sync retry2 goto CI_1;
loc WC_1: while true wait { x1' == 1 & x2' == 1 }
    when x1 >= 2 sync enter1 goto collision;
    when true sync exit2 goto WI_0;
loc IW_0: while true wait { x1' == 1 & x2' == 1 }
    when true sync try1 do { x1' := 0 } goto RW_0;
    when x2 >= 2 sync retry2 goto II_0;
loc WI_0: while true wait { x1' == 1 & x2' == 1 }
    when x1 >= 2 sync retry1 goto II_0;
    when true sync try2 do { x2' := 0 } goto WR_0;
loc RW_0: while x1 <= 1 wait { x1' == 1 & x2' == 1 }
    when true sync set1 do { x1' := 0 } goto WW_1;
    when x2 >= 2 sync retry2 goto RI_0;
loc WR_0: while x2 <= 1 wait { x1' == 1 & x2' == 1 }
    when x1 >= 2 sync retry1 goto IR_0;
    when true sync set2 do { x2' := 0 } goto WW_2;
loc collision: while true wait { x1' == 1 & x2' == 1 }
initially: start;
end
forbidden = fischer.{collision};

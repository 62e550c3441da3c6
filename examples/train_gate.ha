// Train-gate controller.
//
// A train announces itself (approach) at least 10 seconds before it enters the crossing
// (timer t). The controller reacts within 2 seconds (timer c) by lowering the gate, whose
// angle g falls from 90 degrees by 9 degrees per second. The train must not enter while
// the gate stands at 10 degrees or more: that is the location unsafe.
//
// The controller is too slow: reacting after 2 seconds leaves the gate at 18 degrees when
// the train may enter.
//
// What velkor answers:
//   bound 1 to 3: unsafe is not reachable under the given bound (no path to check).
//   bound 4 and more: unsafe is reachable, with the witness
//                 start^begin^far^approach^approaching^lower^closing^enter^unsafe.
// With a controller that reacts within 1 second (c <= 1 in approaching) the gate is below
// 10 degrees in time. velkor then answers "unsafe is not reachable under the given bound";
// from the bound 10 on, where the next train's route is checked and blocked too, it adds
// "The target location is not reachable in general!".
automaton gate
var: t, c, g;
synclabs: begin, approach, lower, closed, enter, leave, opened;

loc start: while true wait { t' == 0 & c' == 0 & g' == 0 }
    when true sync begin do { t' := 0 & c' := 0 & g' := 90 } goto far;

// No train near; the gate is open.
loc far: while true wait { t' == 0 & c' == 0 & g' == 0 }
    when true sync approach do { t' := 0 & c' := 0 } goto approaching;

// A train is coming; the controller has not reacted yet.
loc approaching: while c <= 2 wait { t' == 1 & c' == 1 & g' == 0 }
    when true sync lower goto closing;

// The gate is going down.
loc closing: while g >= 0 wait { t' == 1 & c' == 0 & g' == -9 }
    when g <= 0 sync closed goto down;
    when t >= 10 & g >= 10 sync enter goto unsafe;

// The gate is down; the train passes.
loc down: while t <= 30 wait { t' == 1 & c' == 0 & g' == 0 }
    when t >= 10 sync enter goto crossing;

loc crossing: while t <= 40 wait { t' == 1 & c' == 0 & g' == 0 }
    when t >= 15 sync leave goto raising;

// The gate goes up again.
loc raising: while g <= 90 wait { t' == 0 & c' == 0 & g' == 9 }
    when g >= 90 sync opened goto far;

loc unsafe: while true wait { t' == 0 & c' == 0 & g' == 0 }

initially: start;
end

forbidden = gate.{unsafe};

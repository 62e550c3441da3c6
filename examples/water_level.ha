// Water-level monitor.
//
// A pump keeps the water in a tank between limits. With the pump off the level y rises by
// 1 per second; at 10 the sensor asks for the pump, which starts 2 seconds later (timer x),
// so the level peaks at 12. With the pump on the level falls by 2 per second; at 5 the
// sensor asks to stop it, which again takes 2 seconds, so the level bottoms out at 1.
// The location alarm is entered when the level leaves [0.5, 12.5].
//
// What velkor answers:
//   bound 1 to 2: alarm is not reachable under the given bound, no path to check.
//   bound 3 to 4: not reachable under the given bound (1 path check: rising, stopping,
//                 alarm is blocked), and no proof: the low-level route to alarm is still open.
//   bound 5 and more: not reachable under the given bound (2 path checks), and
//                 "The target location is not reachable in general!": both routes are blocked.
automaton water
var: y, x;
synclabs: begin, high, pump_on, low, pump_off, overflow, dry;

loc start: while true wait { y' == 0 & x' == 0 }
    when true sync begin do { y' := 1 & x' := 0 } goto rising;

// Pump off, level below the upper sensor.
loc rising: while y <= 10 wait { y' == 1 & x' == 0 }
    when y >= 10 sync high do { x' := 0 } goto stopping;

// The sensor has fired; the pump starts within 2 seconds.
loc stopping: while x <= 2 wait { y' == 1 & x' == 1 }
    when x >= 2 sync pump_on goto draining;
    when y >= 12.5 sync overflow goto alarm;

// Pump on, level above the lower sensor.
loc draining: while y >= 5 wait { y' == -2 & x' == 0 }
    when y <= 5 sync low do { x' := 0 } goto starting;

// The sensor has fired; the pump stops within 2 seconds.
loc starting: while x <= 2 wait { y' == -2 & x' == 1 }
    when x >= 2 sync pump_off goto rising;
    when y <= 0.5 sync dry goto alarm;

loc alarm: while true wait { y' == 0 & x' == 0 }

initially: start;
end

forbidden = water.{alarm};

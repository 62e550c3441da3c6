#!/usr/bin/env python3
"""Writes benchmark models for velkor on standard output.

  gen_models.py fischer N safe|unsafe   Fischer's mutual exclusion protocol for N processes,
                                        flattened into one automaton; the target is the
                                        location where two processes are critical at once.
                                        safe: set within 1, wait at least 2 (mutual exclusion
                                        holds); unsafe: set within 2, wait at least 1.
  gen_models.py ladder L                L stages of two parallel locations; every route
                                        through them is feasible, but the level is set to 0
                                        on entering the second-last stage and frozen there,
                                        so no route can leave the last stage towards the
                                        target, which needs a level of 1. The target lies
                                        L+1 steps away.
  gen_models.py disjunction N safe|unsafe
                                        N stages in a row; each is left by one of three
                                        parallel transitions whose guards together say
                                        "x >= 5 or x >= 3 or 1 <= x <= 2", and only the
                                        last can be taken (x <= 2 in every stage). The
                                        target asks for y >= N (unsafe: reachable in N+1
                                        steps) or y >= 3N (safe: more time than the stages
                                        allow).
  gen_models.py clockloop K             x must reach K while the clock y stays at most 1,
                                        so the loop that resets y must be taken K-1 times:
                                        the target lies K+1 steps away.
  gen_models.py splittick K             clockloop K with the tick written as two self-loops,
                                        "tick, and when late tick this way": both reset
                                        y, one only when y >= 0.5.
  gen_models.py alike N                 N pairs of locations in a row, each joined by two
                                        transitions without guard or reset, while x grows
                                        from 0, then the guard x <= -1.
  gen_models.py diamonds N              a start left by two transitions, one of which
                                        breaks the next invariant, then N diamonds of
                                        locations, then a guard that no value meets.
  gen_models.py deadline K               K stages in a row under the clock bound y <= 1, each
                                        after the first entered by "slow" (y := 0.5) or
                                        "fast" (y := 0), then a guard x >= K + 0.25 that
                                        no choice meets: each of the 2^(K-1) choices of
                                        transitions fails on the whole chain.
  gen_models.py deadloops K [plain]     clockloop K with two more self-loops before the
                                        tick whose guards contradict the invariant
                                        (y >= 2, y >= 3); plain: without them.
  gen_models.py earlychain D [plain]    a start left by two transitions, one of which
                                        breaks the next invariant, D diamonds, then a
                                        10-stage deadline chain; plain: without the
                                        failing transition.
  gen_models.py scaled K [identical]    K stages in a row, each pair joined by two
                                        transitions whose guards are one half-plane
                                        written twice (y <= 1 and 2 y <= 2; identical:
                                        y <= 1 twice), then a guard x >= K + 0.25 that
                                        no run meets.
  gen_models.py reading KIND MB         The model ladder 3 made MB megabytes long, for the
                                        reading time: KIND unclosed-comment (a "/*"
                                        without its end after the model), block-comment,
                                        line-comment, name (the target's name, MB long
                                        each of the four times it is written) or
                                        short-tokens (a long list of labels).
"""

import itertools
import sys


def model_text(lines, automaton, target):
    """The model's lines and its ending: `start` is the initial location, `target` the
    forbidden one."""
    return "\n".join(lines + ["initially: start;", "end",
                              f"forbidden = {automaton}.{{{target}}};"]) + "\n"


def fischer(n, safe):
    set_within, wait_at_least = (1, 2) if safe else (2, 1)
    clocks = [f"x{i}" for i in range(1, n + 1)]

    def name(local, lock):
        return "".join(local) + f"_{lock}"

    def moves(local, lock):
        """The discrete steps of one product location: (label, local, lock, guard, resets)."""
        for i, s in enumerate(local):
            p = i + 1
            after = list(local)
            if s == "I" and lock == 0:
                after[i] = "R"
                yield f"try{p}", after, lock, [], [f"x{p}"]
            elif s == "R":
                after[i] = "W"
                yield f"set{p}", after, p, [], [f"x{p}"]
            elif s == "W" and lock == p:
                after[i] = "C"
                yield f"enter{p}", after, lock, [f"x{p} >= {wait_at_least}"], []
            elif s == "W":
                after[i] = "I"
                yield f"retry{p}", after, lock, [f"x{p} >= {wait_at_least}"], []
            elif s == "C":
                after[i] = "I"
                yield f"exit{p}", after, 0, [], []

    start = (tuple("I" * n), 0)
    order, seen, edges = [start], {start}, {}
    for local, lock in order:  # breadth-first over the discrete product
        out = []
        for label, after, new_lock, guard, resets in moves(local, lock):
            if after.count("C") >= 2:
                out.append((label, "collision", guard, resets))
                continue
            key = (tuple(after), new_lock)
            if key not in seen:
                seen.add(key)
                order.append(key)
            out.append((label, name(*key), guard, resets))
        edges[(local, lock)] = out

    flows = " & ".join(f"{x}' == 1" for x in clocks)
    lines = [f"// Fischer's protocol, {n} processes, set within {set_within}, "
             f"wait at least {wait_at_least}.",
             "automaton fischer",
             f"var: {', '.join(clocks)};",
             "loc start: while true wait { " + " & ".join(f"{x}' == 0" for x in clocks) + " }",
             "    when true sync begin do { " + " & ".join(f"{x}' := 0" for x in clocks) +
             " } goto " + name(*start) + ";"]
    for local, lock in order:
        invariant = " & ".join(f"x{i + 1} <= {set_within}" for i, s in enumerate(local) if s == "R")
        lines.append(f"loc {name(local, lock)}: while {invariant or 'true'} wait {{ {flows} }}")
        for label, target, guard, resets in edges[(local, lock)]:
            do = (" do { " + " & ".join(f"{x}' := 0" for x in resets) + " }") if resets else ""
            lines.append(f"    when {' & '.join(guard) or 'true'} sync {label}{do} goto {target};")
    lines += [f"loc collision: while true wait {{ {flows} }}"]
    return model_text(lines, "fischer", "collision")


def ladder(stages):
    lines = [f"// {stages} stages of two parallel locations; the last two stages block.",
             "automaton ladder",
             "var: x, y;",
             "loc start: while true wait { x' == 0 & y' == 0 }",
             "    when true sync begin do { x' := 0 & y' := 0 } goto a1;",
             "    when true sync begin do { x' := 0 & y' := 0 } goto b1;"]
    for k in range(1, stages + 1):
        for side, rate in (("a", "1"), ("b", "[0, 2]")):
            if k <= stages - 2:
                # Early stages: a clock that restarts on every step, a level that drifts.
                head = (f"loc {side}{k}: while x <= 1 & -100 <= y <= 100 "
                        f"wait {{ x' == 1 & y' == {rate} }}")
            else:
                # Late stages: entered with the level at 0, which then stays frozen.
                head = f"loc {side}{k}: while x <= 1 wait {{ x' == 1 & y' == 0 }}"
            lines.append(head)
            if k < stages:
                reset = " do { x' := 0 & y' := 0 }" if k + 1 == stages - 1 else " do { x' := 0 }"
                for nxt in ("a", "b"):
                    lines.append(f"    when true sync step{reset} goto {nxt}{k + 1};")
            else:
                lines.append("    when y >= 1 sync finish goto goal;")
    lines += ["loc goal: while true wait { x' == 0 & y' == 0 }"]
    return model_text(lines, "ladder", "goal")


def stages(n, invariant, exits, final):
    """Locations s1..sN in a row where x and y grow at rate 1 under `invariant`: each left
    for the next by every (guard, label, reset) of `exits`, the last for goal by `final`."""
    lines = []
    for k in range(1, n + 1):
        lines.append(f"loc s{k}: while {invariant} wait {{ x' == 1 & y' == 1 }}")
        if k < n:
            for guard, label, reset in exits:
                lines.append(f"    when {guard} sync {label} do {{ {reset} }} goto s{k + 1};")
        else:
            lines.append(f"    when {final} sync done goto goal;")
    return lines


def disjunction(n, safe):
    need = 3 * n if safe else n
    lines = [f"// {n} stages, each left by one of three guards; the target needs y >= {need}.",
             "automaton disjunction",
             "var: x, y;",
             "loc start: while true wait { x' == 0 & y' == 0 }",
             "    when true sync begin do { x' := 0 & y' := 0 } goto s1;"]
    exits = [(guard, f"or{j}", "x' := 0")
             for j, guard in enumerate(("x >= 5", "x >= 3", "1 <= x <= 2"), start=1)]
    lines += stages(n, "x <= 2", exits, f"y >= {need}")
    lines += ["loc goal: while true wait { x' == 0 & y' == 0 }"]
    return model_text(lines, "disjunction", "goal")


def clockloop(k):
    return model_text([
        f"// x must reach {k} while y, reset by the loop tick, stays at most 1.",
        "automaton clockloop",
        "var: x, y;",
        "loc start: while true wait { x' == 0 & y' == 0 }",
        "    when true sync begin do { x' := 0 & y' := 0 } goto run;",
        "loc run: while y <= 1 wait { x' == 1 & y' == 1 }",
        "    when true sync tick do { y' := 0 } goto run;",
        f"    when x >= {k} sync done goto goal;",
        "loc goal: while true wait { x' == 0 & y' == 0 }"], "clockloop", "goal")


def splittick(k):
    return clockloop(k).replace(
        "    when true sync tick do { y' := 0 } goto run;\n",
        "    when y >= 0.5 sync tick_late do { y' := 0 } goto run;\n"
        "    when true sync tick do { y' := 0 } goto run;\n").replace(
        "automaton clockloop", "automaton splittick").replace(
        "clockloop.{goal}", "splittick.{goal}").replace(
        "reset by the loop tick", "reset by either of two ticks")


def alike(n):
    lines = [f"// {n} pairs of locations, each joined by two alike transitions; x < 0 never holds.",
             "automaton alike",
             "var: x;",
             "loc start: while true wait { x' == 0 }",
             "    when true sync begin do { x' := 0 } goto s0;"]
    for k in range(n):
        lines.append(f"loc s{k}: while true wait {{ x' == 1 }}")
        for label in ("a", "b"):
            lines.append(f"    when true sync {label} goto s{k + 1};")
    lines += [f"loc s{n}: while true wait {{ x' == 1 }}",
              "    when x <= -1 sync done goto goal;",
              "loc goal: while true wait { x' == 0 }"]
    return model_text(lines, "alike", "goal")


def diamond_rows(n, flows):
    """Diamonds d0..d(N-1): each d left for l and r, which both join the next d; x <= 1."""
    lines = []
    for k in range(n):
        lines.append(f"loc d{k}: while x <= 1 wait {{ {flows} }}")
        for side in ("l", "r"):
            lines.append(f"    when true sync to{side} goto {side}{k};")
        for side in ("l", "r"):
            lines.append(f"loc {side}{k}: while x <= 1 wait {{ {flows} }}")
            lines.append(f"    when true sync join goto d{k + 1};")
    return lines


def diamonds(n):
    lines = [f"// A failing alternative at the start, then {n} diamonds; then no way on.",
             "automaton diamonds",
             "var: x;",
             "loc start: while true wait { x' == 0 }",
             "    when true sync bad do { x' := 5 } goto d0;",
             "    when true sync good do { x' := 0 } goto d0;"]
    lines += diamond_rows(n, "x' == 0")
    lines += [f"loc d{n}: while x <= 1 wait {{ x' == 0 }}",
              "    when x >= 2 sync done goto goal;",
              "loc goal: while true wait { x' == 0 }"]
    return model_text(lines, "diamonds", "goal")


def deadline_stages(k, entry):
    """Stages s1..sK under y <= 1; s1 is entered by `entry`, the others by slow or fast."""
    return [entry] + stages(k, "y <= 1", [("true", "slow", "y' := 0.5"),
                                          ("true", "fast", "y' := 0")], f"x >= {k}.25")


def deadline(k):
    lines = [f"// {k} stages, each entered slow or fast; x >= {k}.25 is never met.",
             "automaton deadline",
             "var: x, y;",
             "loc start: while true wait { x' == 0 & y' == 0 }"]
    lines += deadline_stages(k,
                             "    when true sync begin do { x' := 0 & y' := 0 } goto s1;")
    lines += ["loc goal: while true wait { x' == 0 & y' == 0 }"]
    return model_text(lines, "deadline", "goal")


def deadloops(k, plain):
    dead = ("" if plain else
            "    when y >= 2 sync stuck do { y' := 0 } goto run;\n"
            "    when y >= 3 sync stuck_late do { y' := 0 } goto run;\n")
    return clockloop(k).replace(
        "    when true sync tick do { y' := 0 } goto run;\n",
        dead + "    when true sync tick do { y' := 0 } goto run;\n").replace(
        "automaton clockloop", "automaton deadloops").replace(
        "clockloop.{goal}", "deadloops.{goal}").replace(
        "reset by the loop tick", "reset by the loop tick" + ("" if plain else
                                                              " (two loops never fire)"))


def earlychain(d, plain):
    lines = [f"// {'A start' if plain else 'A failing alternative at the start'}, {d} diamonds, "
             "then a 10-stage deadline chain that no choice passes.",
             "automaton earlychain",
             "var: x, y;",
             "loc start: while true wait { x' == 0 & y' == 0 }"]
    if not plain:
        lines.append("    when true sync bad do { x' := 5 & y' := 0 } goto d0;")
    lines.append("    when true sync good do { x' := 0 & y' := 0 } goto d0;")
    lines += diamond_rows(d, "x' == 0 & y' == 0")
    lines.append(f"loc d{d}: while x <= 1 wait {{ x' == 0 & y' == 0 }}")
    lines += deadline_stages(10,
                             "    when true sync chain do { x' := 0 & y' := 0 } goto s1;")
    lines += ["loc goal: while true wait { x' == 0 & y' == 0 }"]
    return model_text(lines, "earlychain", "goal")


def scaled(k, identical):
    second = "y <= 1" if identical else "2 y <= 2"
    lines = [f"// {k} stages, each pair joined by y <= 1 and {second}; x >= {k}.25 is never met.",
             "automaton scaled",
             "var: x, y;",
             "loc start: while true wait { x' == 0 & y' == 0 }",
             "    when true sync begin do { x' := 0 & y' := 0 } goto s1;"]
    lines += stages(k, "true", [("y <= 1", "one", "y' := 0"), (second, "two", "y' := 0")],
                    f"x >= {k}.25 & y <= 1")
    lines += ["loc goal: while true wait { x' == 0 & y' == 0 }"]
    return model_text(lines, "scaled", "goal")


READING_KINDS = ("unclosed-comment", "block-comment", "line-comment", "name", "short-tokens")


def reading(kind, size):
    model = ladder(3)
    line = "loc x: while x <= 1 wait { x' == 1 } -- a stretch of the model commented out\n"
    text = (line * (size // len(line) + 1))[:size]
    if kind == "unclosed-comment":
        return model + "/*" + text
    if kind == "block-comment":
        return "/* " + text + " */\n" + model
    if kind == "line-comment":
        return "// " + "c" * size + "\n" + model
    if kind == "name":
        return model.replace("goal", "goal" + "n" * size)
    labels = []
    length = len(model)
    while length < size:
        labels.append(f"s{len(labels)}, ")
        length += len(labels[-1])
    return model.replace("var: x, y;\n", "var: x, y;\nsynclabs: " + "".join(labels) + "s;\n")


def main(argv):
    if len(argv) == 4 and argv[1] == "fischer" and argv[3] in ("safe", "unsafe"):
        sys.stdout.write(fischer(int(argv[2]), argv[3] == "safe"))
    elif len(argv) == 3 and argv[1] == "ladder" and int(argv[2]) >= 3:
        sys.stdout.write(ladder(int(argv[2])))
    elif len(argv) == 4 and argv[1] == "disjunction" and argv[3] in ("safe", "unsafe"):
        sys.stdout.write(disjunction(int(argv[2]), argv[3] == "safe"))
    elif len(argv) == 3 and argv[1] == "clockloop" and int(argv[2]) >= 1:
        sys.stdout.write(clockloop(int(argv[2])))
    elif len(argv) == 3 and argv[1] == "splittick" and int(argv[2]) >= 1:
        sys.stdout.write(splittick(int(argv[2])))
    elif len(argv) == 3 and argv[1] == "alike" and int(argv[2]) >= 1:
        sys.stdout.write(alike(int(argv[2])))
    elif len(argv) == 3 and argv[1] == "diamonds" and int(argv[2]) >= 0:
        sys.stdout.write(diamonds(int(argv[2])))
    elif len(argv) == 3 and argv[1] == "deadline" and int(argv[2]) >= 1:
        sys.stdout.write(deadline(int(argv[2])))
    elif argv[1:2] == ["deadloops"] and len(argv) in (3, 4) and argv[3:] in ([], ["plain"]):
        sys.stdout.write(deadloops(int(argv[2]), len(argv) == 4))
    elif argv[1:2] == ["earlychain"] and len(argv) in (3, 4) and argv[3:] in ([], ["plain"]):
        sys.stdout.write(earlychain(int(argv[2]), len(argv) == 4))
    elif argv[1:2] == ["scaled"] and len(argv) in (3, 4) and argv[3:] in ([], ["identical"]):
        sys.stdout.write(scaled(int(argv[2]), len(argv) == 4))
    elif len(argv) == 4 and argv[1] == "reading" and argv[2] in READING_KINDS:
        sys.stdout.write(reading(argv[2], int(float(argv[3]) * 1e6)))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

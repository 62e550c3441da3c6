#ifndef VELKOR_SMVTOAIG_ENCODE_H
#define VELKOR_SMVTOAIG_ENCODE_H

#include "aig.h"
#include "onehot_model.h"

// Builds a circuit with one output that can become 1 exactly when the model's
// property is false, i.e. when some run (see OneHotModel) reaches the target and
// never shows a stretch.
//
// Such a run may be taken to be a lasso: the state of the circuit that matters for the
// future (the variables and the recent history the stretches look at) takes finitely
// many values, so a good run can always be cut at a repeated value and its loop repeated.
// The circuit therefore guesses, through an input, the moment the loop begins, keeps a
// copy of that state, and raises its output when the state comes back while no rule has
// been broken, no stretch has occurred and the target has been seen.
//
// Inputs: one per variable (its value in the next state), and the loop guess.
// Latches: the variables with their init values; per variable and delay a shift register
// of its past values, as deep as the stretches need; sticky flags for "the inputs broke
// the invariant or a TRANS rule", "a stretch has occurred", "the target has held", "the
// loop has begun"; and the copies of the saved state.
Aig encode_onehot_model(const OneHotModel& model);

#endif

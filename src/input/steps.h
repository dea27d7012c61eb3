#pragma once

#include <cstdint>

namespace spans {

// A step continues a generator's sequence n calls from its state, writing
// temperatureOf() of each call's value to out[0 .. n) and leaving the state
// as those n calls would. Nothing is done for n <= 0. Precondition: out
// holds n elements, and the state is one the generator can hold (its
// model's header says which). Internal to the input layer.

// A generator's state as its steps hold it: glibc's last 31 words, oldest
// first, or a one-word generator's word in words[0].
inline constexpr int kStateWords = 31;
struct generatorState {
  std::uint32_t words[kStateWords];
};

using advanceFunction = void (*)(generatorState& state, std::int32_t* out, std::int64_t n);

struct step {
  const char* name;  // "Lanes16", "Lanes8", "Lanes4" or "Plain"
  int lanes;         // calls one register makes at once; 1 for the plain step
  int warmUp;        // calls made one at a time before the first vector
  int round;         // calls one turn of the step's loop makes
  advanceFunction advance;
  // From this many calls (n) the step writes its vectors with streaming
  // stores, from the first 64-byte line boundary of out, and fences them
  // before it returns; 0 where it never does.
  std::int64_t streamFrom;
};

// A model's steps that this CPU runs: one per lane table, widest first, the
// plain step last, each to be checked and timed alone; its fill takes the
// first.
struct stepList {
  step steps[4];
  int count;
};

// One table per lane file (lanes4.cpp, lanes8.cpp, lanes16.cpp, made by
// laneFile.h): its width, each model's step of that width, and its
// reduction (temperatureOf(x[i]) for x[i] < 2^31, i < count: what the
// exhaustive test checks). 16 lanes with AVX-512F and BW, 8 with AVX2, 4 with SSE2
// (any x86-64) or NEON (any AArch64); the 8- and 16-lane ones stop the
// process with an illegal instruction on a CPU without their set, so take
// them from runnableLaneTables().
using reduceFunction = void (*)(const std::uint32_t* x, std::int32_t* out, std::int64_t count);
struct laneTable {
  int lanes;
  step glibc;
  step microsoft;
  step parkMillerDarwin;
  step parkMillerFreeBsd;
  reduceFunction reduce;
  // temperatureOf(x[i] >> 1) for any 32-bit x[i], i < count: glibc's
  // step's reduction, which the exhaustive test checks too.
  reduceFunction reduceHalves;
};
extern const laneTable kLanes4;
extern const laneTable kLanes8;
extern const laneTable kLanes16;

// The build's tables that this CPU (and the system, which must save the
// wider registers) runs, widest first: the one place the CPU is asked.
// Cost: constant after the first call.
struct laneTables {
  const laneTable* tables[3];
  int count;
};
const laneTables& runnableLaneTables();

// A model's stepList: its step (`model`) of each runnable table, then `plain`.
stepList stepsOf(step laneTable::*model, const step& plain);

}  // namespace spans

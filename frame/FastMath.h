#pragma once
// Fast single-precision base-2 logarithm and power, the pair volt/octave tapers are built on.
// The host parameters, the processor's delivery and the editor's controls all map through
// these same two functions, so a value round-trips between them exactly.

// log2(x) for positive finite x (within about 2e-4); other inputs give a finite number.
float fastlog2(float x);

// 2^p for any p: held at 2^-126 below -126 (and for NaN), infinite above 128. Never converts
// an out-of-range float to an integer.
float fastpow2(float p);

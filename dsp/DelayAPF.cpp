// The all-pass step is defined inline in its header; this unit keeps the module's place in the library.
#include "dsp/DelayAPF.h"

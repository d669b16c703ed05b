// The AVX-512 form of the engine's vector stages: eight lanes per vector.

#define VELMOR_FORM Avx512
#define VELMOR_FORM_ISA VELMOR_ISA_AVX512
#define VELMOR_FORM_LANES "LanesAvx512.h"
#include "VectorFormEntries.h"

// The AVX2 form of the engine's vector stages: four lanes per vector.

#define VELMOR_FORM Avx2
#define VELMOR_FORM_ISA VELMOR_ISA_AVX2
#define VELMOR_FORM_LANES "LanesAvx2.h"
#include "VectorFormEntries.h"

// The AVX2 form of the engine's vector stages: four lanes per vector.

#define VELMOR_FORM Avx2
#define VELMOR_FORM_ID cpu::Form::avx2
#define VELMOR_FORM_ISA VELMOR_ISA_AVX2
#define VELMOR_FORM_LANES "vector/LanesAvx2.h"
#define VELMOR_FORM_NARROWER nullptr
#include "vector/VectorFormEntries.h"

// The AVX-512 form of the engine's vector stages: eight lanes per vector.

#define VELMOR_FORM Avx512
#define VELMOR_FORM_ID cpu::Form::avx512
#define VELMOR_FORM_ISA VELMOR_ISA_AVX512
#define VELMOR_FORM_LANES "vector/LanesAvx512.h"
#define VELMOR_FORM_NARROWER &kVectorFormAvx2
#include "vector/VectorFormEntries.h"

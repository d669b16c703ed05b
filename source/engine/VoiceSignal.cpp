#include "VoiceSignal.h"

void voiceChunkStart (Voice&, const BlockParams&) {}

void voiceControlStep (Voice&, const BlockParams&) {}

void voiceSubSamples (Voice&, const BlockParams&, int32_t*, int32_t*, int) {}

void fillOscFilterParams (BlockParams&, const float*, int, double) {}

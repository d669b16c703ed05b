# The framework, from Debian's juce-modules-source, and the VST2 headers from fst-dev.
if(CMAKE_CROSSCOMPILING)
  # The framework's CMake package and its juceaide are the build machine's, outside the cross root.
  find_package(JUCE 7.0.5 CONFIG REQUIRED PATHS /usr/lib/x86_64-linux-gnu/cmake NO_CMAKE_FIND_ROOT_PATH)
  include(${CMAKE_CURRENT_LIST_DIR}/MinGWImageLibraries.cmake)
else()
  find_package(JUCE 7.0.5 CONFIG REQUIRED)
endif()

# JUCE's VST2 wrapper includes "pluginterfaces/vst2.x/aeffect.h"; the clean-room headers of fst-dev live in
# pluginterfaces/fst/. A small forwarding copy in the build tree bridges the two names.
#
# fst declares the flags it has not confirmed as 0. Of those, the wrapper uses the output pins' flags, so a
# host would see two inactive mono pins instead of one stereo pair: the bridge renames fst's guesses away and
# declares the VST 2 values (active 1, stereo 2, use-speaker 4). fst's other unconfirmed flags are unused.
set(VELMOR_VST2_SDK "${CMAKE_BINARY_DIR}/vst2sdk")
file(WRITE "${VELMOR_VST2_SDK}/pluginterfaces/vst2.x/velmor_fst_bridge.h.in" "\
#pragma once
#define kVstPinIsActive velmorFstGuessPinIsActive
#define kVstPinIsStereo velmorFstGuessPinIsStereo
#define kVstPinUseSpeaker velmorFstGuessPinUseSpeaker
#include <pluginterfaces/fst/aeffectx.h>
#undef kVstPinIsActive
#undef kVstPinIsStereo
#undef kVstPinUseSpeaker
enum { kVstPinIsActive = 1 << 0, kVstPinIsStereo = 1 << 1, kVstPinUseSpeaker = 1 << 2 };
")
configure_file("${VELMOR_VST2_SDK}/pluginterfaces/vst2.x/velmor_fst_bridge.h.in"
               "${VELMOR_VST2_SDK}/pluginterfaces/vst2.x/velmor_fst_bridge.h" COPYONLY)
foreach(header aeffect.h aeffectx.h)
  file(WRITE "${VELMOR_VST2_SDK}/pluginterfaces/vst2.x/${header}.in"
       "#pragma once\n#include \"velmor_fst_bridge.h\"\n")
  configure_file("${VELMOR_VST2_SDK}/pluginterfaces/vst2.x/${header}.in"
                 "${VELMOR_VST2_SDK}/pluginterfaces/vst2.x/${header}" COPYONLY)
endforeach()
if(CMAKE_CROSSCOMPILING)
  # The cross compiler does not search the build machine's /usr/include: the forwarders find a copy here.
  file(COPY /usr/include/pluginterfaces/fst DESTINATION "${VELMOR_VST2_SDK}/pluginterfaces")
endif()
juce_set_vst2_sdk_path("${VELMOR_VST2_SDK}")

# The framework's VST3 state reader trusts the size of the private data it keeps at the end of a state: it
# subtracts that size from the state's without a bound, so one damaged byte makes it read far outside the
# state before the plug-in sees any of it. The wrapper is compiled from a copy made here, in which a size
# that does not fit hands the whole state to the plug-in, as a state without private data is handed on.
# Every state that fits is read exactly as before.
set(VELMOR_VST3_WRAPPER "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
set(VELMOR_VST3_MEND "${CMAKE_BINARY_DIR}/vst3-wrapper")
file(READ "${VELMOR_VST3_WRAPPER}" velmor_wrapper_text)
set(velmor_unbounded "                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);")
string(FIND "${velmor_wrapper_text}" "${velmor_unbounded}" velmor_unbounded_at)
if(velmor_unbounded_at EQUAL -1)
  message(FATAL_ERROR "The VST3 wrapper's private-data size check is not where expected in ${VELMOR_VST3_WRAPPER}")
endif()
string(REPLACE "${velmor_unbounded}" "\
                constexpr auto velmorTrailer = 2 * sizeof (uint64);
                if (size < jucePrivDataIdentifierSize + velmorTrailer
                     || privateDataSize > size - jucePrivDataIdentifierSize - velmorTrailer)
                {
                    pluginInstance->setStateInformation (data, sizeAsInt);
                    return;
                }
${velmor_unbounded}" velmor_wrapper_text "${velmor_wrapper_text}")
file(WRITE "${VELMOR_VST3_MEND}/VST3/juce_VST3_Wrapper.cpp.in" "${velmor_wrapper_text}")
configure_file("${VELMOR_VST3_MEND}/VST3/juce_VST3_Wrapper.cpp.in" "${VELMOR_VST3_MEND}/VST3/juce_VST3_Wrapper.cpp" COPYONLY)
file(WRITE "${VELMOR_VST3_MEND}/juce_audio_plugin_client_VST3.cpp.in" "#include \"VST3/juce_VST3_Wrapper.cpp\"\n")
configure_file("${VELMOR_VST3_MEND}/juce_audio_plugin_client_VST3.cpp.in"
               "${VELMOR_VST3_MEND}/juce_audio_plugin_client_VST3.cpp" COPYONLY)

get_target_property(velmor_vst3_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM velmor_vst3_sources REPLACE ".*/juce_audio_plugin_client_VST3\\.cpp$"
     "${VELMOR_VST3_MEND}/juce_audio_plugin_client_VST3.cpp")
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${velmor_vst3_sources}")
# The copy's relative includes ("../utility/...") resolve against the wrapper's own folder.
target_include_directories(juce_audio_plugin_client_VST3 INTERFACE "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3")

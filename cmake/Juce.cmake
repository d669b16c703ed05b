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
set(VELMOR_VST2_SDK "${CMAKE_BINARY_DIR}/vst2sdk")
foreach(header aeffect.h aeffectx.h)
  file(WRITE "${VELMOR_VST2_SDK}/pluginterfaces/vst2.x/${header}.in"
       "#pragma once\n#include <pluginterfaces/fst/${header}>\n")
  configure_file("${VELMOR_VST2_SDK}/pluginterfaces/vst2.x/${header}.in"
                 "${VELMOR_VST2_SDK}/pluginterfaces/vst2.x/${header}" COPYONLY)
endforeach()
if(CMAKE_CROSSCOMPILING)
  # The cross compiler does not search the build machine's /usr/include: the forwarders find a copy here.
  file(COPY /usr/include/pluginterfaces/fst DESTINATION "${VELMOR_VST2_SDK}/pluginterfaces")
endif()
juce_set_vst2_sdk_path("${VELMOR_VST2_SDK}")

# Links a test or tool executable against the plug-in's shared code, with its include paths and definitions.
function(velmor_link_shared_code target)
  target_link_libraries(${target} PRIVATE VELMOR)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:VELMOR,INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:VELMOR,COMPILE_DEFINITIONS>)
  target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:VELMOR,COMPILE_OPTIONS>)
endfunction()

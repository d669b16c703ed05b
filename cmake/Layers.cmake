# The libraries of the plug-in's layers, each linked by what uses it:
#
#   velmor_framework  the JUCE modules, compiled once with the plug-in's own configuration
#   velmor_processor  the plug-in instance and its presets (source/core, source/presets): no display needed
#   velmor_editor     the panel (source/ui), on top of the processor
#
# The plug-in (VELMOR) links the editor; the velmor tool links the editor for its screenshots; the processor,
# preset and tool tests, the fuzz targets and the benchmark link the processor only.

# Compiles a target with the plug-in's definitions and options, as the framework's modules are compiled.
function(velmor_plugin_configuration target)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:VELMOR,COMPILE_DEFINITIONS>)
  target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:VELMOR,COMPILE_OPTIONS>)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
endfunction()

# Links a tool, test or fuzz executable against one layer's library (velmor_processor or velmor_editor).
function(velmor_link_layer target layer)
  target_link_libraries(${target} PRIVATE ${layer})
  velmor_plugin_configuration(${target})
endfunction()

add_library(velmor_framework STATIC)
target_link_libraries(velmor_framework
  PRIVATE
    juce::juce_audio_utils
    juce::juce_audio_processors
  PUBLIC
    juce::juce_recommended_config_flags)
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  target_link_libraries(velmor_framework PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
# Users see the modules' headers and the definitions that say which modules are there.
target_include_directories(velmor_framework INTERFACE
  $<TARGET_PROPERTY:juce::juce_audio_utils,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(velmor_framework INTERFACE
  $<TARGET_PROPERTY:juce::juce_audio_utils,INTERFACE_COMPILE_DEFINITIONS>)
velmor_plugin_configuration(velmor_framework)

file(GLOB VELMOR_PROCESSOR_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/source/core/*.cpp
     ${PROJECT_SOURCE_DIR}/source/presets/*.cpp)
add_library(velmor_processor STATIC ${VELMOR_PROCESSOR_SOURCES})
include(${PROJECT_SOURCE_DIR}/source/presets/FactoryTable.cmake)   # the factory preset lines, as a source
target_include_directories(velmor_processor PUBLIC
  ${PROJECT_SOURCE_DIR}/source/core
  ${PROJECT_SOURCE_DIR}/source/presets)
target_link_libraries(velmor_processor PUBLIC velmor_framework velmor_engine velmor_params)
velmor_plugin_configuration(velmor_processor)

file(GLOB VELMOR_EDITOR_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/source/ui/*.cpp)
add_library(velmor_editor STATIC ${VELMOR_EDITOR_SOURCES})
target_include_directories(velmor_editor PUBLIC ${PROJECT_SOURCE_DIR}/source/ui)
target_link_libraries(velmor_editor PUBLIC velmor_processor)
velmor_plugin_configuration(velmor_editor)

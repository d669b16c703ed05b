# Writes the build identity the velmor tool reports with --version: the commit the sources are at (with
# "+changes" when the work tree differs from it) and the build type. Run as a script at every build; the
# file is rewritten only when its text changes, so an unchanged build compiles nothing again.
#   cmake -DSOURCE_DIR=... -DBUILD_TYPE=... -DOUT=.../BuildInfo.h -P BuildInfo.cmake
set(commit "unknown commit")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=12 HEAD WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND head)
    set(commit "commit ${head}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" diff --quiet HEAD -- WORKING_DIRECTORY "${SOURCE_DIR}"
                    RESULT_VARIABLE changed ERROR_QUIET)
    if(changed)
      string(APPEND commit "+changes")
    endif()
  endif()
endif()
if(NOT BUILD_TYPE)
  set(BUILD_TYPE "no build type")
endif()
set(text "// Written by cmake/BuildInfo.cmake at build time.\n#pragma once\n#define VELMOR_BUILD \"${commit}, ${BUILD_TYPE}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()

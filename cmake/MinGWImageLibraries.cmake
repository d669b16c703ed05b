# Debian's framework package leaves out its bundled zlib, libpng and libjpeg, so the Windows build links
# static MinGW ones: zlib from Debian's libz-mingw-w64-dev, libpng and libjpeg-turbo built from Debian's
# sources by scripts/mingw-deps.sh (which prints the folder to pass as VELMOR_MINGW_DEPS).
set(VELMOR_MINGW_DEPS "$ENV{HOME}/.cache/velmor-mingw/prefix" CACHE PATH
    "Folder with include/ and lib/ of the static MinGW libpng and libjpeg")

foreach(library png jpeg)
  if(NOT EXISTS "${VELMOR_MINGW_DEPS}/lib/lib${library}.a")
    message(FATAL_ERROR "No static MinGW lib${library} in ${VELMOR_MINGW_DEPS}: run scripts/mingw-deps.sh")
  endif()
endforeach()

target_include_directories(juce_graphics SYSTEM INTERFACE "${VELMOR_MINGW_DEPS}/include")
target_link_libraries(juce_graphics INTERFACE
  "${VELMOR_MINGW_DEPS}/lib/libpng.a" "${VELMOR_MINGW_DEPS}/lib/libjpeg.a" z)
target_link_libraries(juce_core INTERFACE z)

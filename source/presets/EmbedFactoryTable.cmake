# Script mode: writes OUTPUT, a C++ source defining factoryPresetTable, from the text file INPUT.
# Each line of the file (CR LF or LF) becomes one string; a final line break adds no line.
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\\" "\\\\" text "${text}")
string(REPLACE "\"" "\\\"" text "${text}")
string(REPLACE "\n" "\",\n    \"" text "${text}")

file(WRITE "${OUTPUT}.tmp"
"// Generated from FactoryPresets.txt at build time; edit that file instead.\n"
"#include \"FactoryTable.h\"\n\n"
"const char* const factoryPresetTable[] = {\n    \"${text}\",\n    nullptr\n};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

# Writes a C++ source that holds files as byte arrays, with a table of them by file name.
# Files named in RESOURCES (Windows: the module's resources hold them) get a table entry
# with their name and no bytes.
# Run as: cmake -DOUTPUT=<file.cpp> -DFILES=<path;path...> [-DRESOURCES=<name;name...>] -P EmbedFiles.cmake
if(NOT OUTPUT OR NOT FILES)
  message(FATAL_ERROR "EmbedFiles.cmake needs OUTPUT and FILES")
endif()

set(body "// Generated at build time from the files named below; do not edit.\n")
string(APPEND body "#include \"EmbeddedFiles.h\"\n\nnamespace iplug {\nnamespace {\n\n")
set(table "")
set(index 0)
foreach(path IN LISTS FILES)
  get_filename_component(name "${path}" NAME)
  file(SIZE "${path}" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "EmbedFiles.cmake: ${path} is empty")
  endif()
  file(READ "${path}" hex HEX)
  # 16 bytes per line, each byte as 0xNN (CMake's regular expressions have no {n}).
  string(REPEAT "[0-9a-f][0-9a-f]" 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "// ${name}\nconst unsigned char kFile${index}[] = {\n${bytes}\n};\n\n")
  string(APPEND table "    {\"${name}\", {kFile${index}, sizeof(kFile${index})}},\n")
  math(EXPR index "${index} + 1")
endforeach()

foreach(name IN LISTS RESOURCES)
  string(APPEND table "    {\"${name}\", {}},\n")
endforeach()

string(APPEND body "}  // namespace\n\nconst EmbeddedFile kEmbeddedFiles[] = {\n${table}};\n")
string(APPEND body "const std::size_t kNumEmbeddedFiles = sizeof(kEmbeddedFiles) / sizeof(kEmbeddedFiles[0]);\n\n")
string(APPEND body "}  // namespace iplug\n")

# Rewrite only when the text changes, so an unchanged file compiles once.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL body)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${body}")

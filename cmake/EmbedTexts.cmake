# Writes a C++ source that holds every file of a folder as a text:
#   cmake -DDIR=<folder> -DOUT=<file.cpp> -P EmbedTexts.cmake
# The table it defines is declared in cmd/qm/BuiltinTexts.h; names are the
# files' names, in ascending order. The bytes are written as numbers, so a
# text may hold any character.
file(GLOB files LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/*")
list(SORT files)
set(body "// Made by cmake/EmbedTexts.cmake from the files of ${DIR}; not edited by hand.\n")
string(APPEND body "#include \"cmd/qm/BuiltinTexts.h\"\n\nnamespace {\n\n")
set(table "")
set(index 0)
foreach(name ${files})
  file(READ "${DIR}/${name}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Lines of 16 bytes keep the file readable for a compiler error message.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
  string(APPEND body "const char kText${index}[] = {\n${bytes}0};\n\n")
  string(APPEND table "    {\"${name}\", kText${index}, sizeof kText${index} - 1},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "} // namespace\n\nconst BuiltinText kBuiltinTexts[] = {\n${table}};\n")
string(APPEND body "const int kBuiltinTextCount = ${index};\n")
# Rewritten only when it changes, so that an unchanged folder rebuilds nothing.
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL body)
  file(WRITE "${OUT}" "${body}")
endif()

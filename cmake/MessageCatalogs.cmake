# Writes the message catalogues of the installation tree from the table:
#   cmake -DTABLE=<messages.txt> -DOUT=<tree>/msg -P MessageCatalogs.cmake
# The table's lines are "number<TAB>English<TAB>Japanese" in UTF-8; C/qm.msg
# gets the English texts, Ja_JP/qm.msg the Japanese ones in Shift-JIS. A
# catalogue numbers its messages by their order, so every number up to the
# highest one gets a line; a number the table lacks holds a marked
# placeholder.
file(STRINGS "${TABLE}" lines ENCODING UTF-8)
set(highest 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([0-9]+)\t([^\t]*)\t(.*)$")
    set(en_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    set(ja_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
    if(CMAKE_MATCH_1 GREATER highest)
      set(highest "${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()

function(quoted out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(c "$ The messages of the editor in English, made from messages.txt.\n$set 1\n")
set(ja "$ The messages of the editor in Japanese (Shift-JIS), made from messages.txt.\n$set 1\n")
foreach(n RANGE 1 ${highest})
  if(DEFINED en_${n})
    quoted(c_text "${en_${n}}")
    quoted(ja_text "${ja_${n}}")
  else()
    set(c_text "\"(message ${n}: not in use)\"")
    set(ja_text "${c_text}")
  endif()
  string(APPEND c "${n} ${c_text}\n")
  string(APPEND ja "${n} ${ja_text}\n")
endforeach()

file(MAKE_DIRECTORY "${OUT}/C" "${OUT}/Ja_JP")
file(WRITE "${OUT}/C/qm.msg" "${c}")
file(WRITE "${OUT}/Ja_JP/qm.msg.utf8" "${ja}")
execute_process(COMMAND iconv -f UTF-8 -t SHIFT_JIS
                INPUT_FILE "${OUT}/Ja_JP/qm.msg.utf8" OUTPUT_FILE "${OUT}/Ja_JP/qm.msg"
                RESULT_VARIABLE converted)
file(REMOVE "${OUT}/Ja_JP/qm.msg.utf8")
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "The Japanese catalogue could not be converted to Shift-JIS")
endif()

# qlm_library(<name> [DEPS <targets>...])
# One static library per source folder: every .cpp/.c below the folder is part
# of it, so adding a file needs no edit here. A folder without sources yet
# becomes an interface library, so its dependents link already.
# Headers are included from src/lib ("tez/base/Str.h", "w2/wAppl.h").
function(qlm_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src/lib")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src/lib")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qlm_reads_pages(<target>): a program whose work is reading and writing
# pages links with link-time optimization when the base library is compiled
# for it (src/lib/tez/base).
function(qlm_reads_pages target)
  if(QLM_BASE_IPO)
    set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION TRUE)
  endif()
endfunction()

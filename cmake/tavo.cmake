# One static library per top-level folder of src/. Sources are found by glob so that a new unit
# needs no edit here; re-run of the configure step is automatic (CONFIGURE_DEPENDS).
set(TAVO_SRC ${PROJECT_SOURCE_DIR}/src)
set_property(GLOBAL PROPERTY TAVO_LIBRARIES "")

# tavo_library(<name> [DIRS dir...] [EXCLUDE dir-or-unit...] [FILES glob...] [DEPS lib...]
#              [LIBS external...]); an EXCLUDE entry is a folder, a unit's path ("battle/scene") or
#              a file ("updateManager.cpp").
function(tavo_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;FILES;DEPS;LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${TAVO_SRC}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_FILES)
    file(GLOB found CONFIGURE_DEPENDS ${TAVO_SRC}/${pattern})
    list(APPEND sources ${found})
  endforeach()
  foreach(path IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${TAVO_SRC}/${path}(/|\\.cpp$|$)")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${TAVO_SRC})
  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps} ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY TAVO_LIBRARIES ${name})
endfunction()

# Links a program or test against the given libraries, lowest layer first in the arguments. They are
# handed to the linker highest first and searched once each, so a call from a lower layer into a
# higher one fails to link instead of linking silently.
function(tavo_link target)
  set(libs "")
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  if(libs)
    list(REVERSE libs)
    target_link_libraries(${target} PRIVATE ${libs})
  endif()
endfunction()

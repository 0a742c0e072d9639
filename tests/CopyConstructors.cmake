# Fails, naming file and line, on a copy constructor written out by hand. A component's copy (the
# clone) is the compiler's: runtime state is an eng::Fresh field, a deep copy goes in OnCloned, and
# where an incomplete type forbids the inline copy it is declared and defined "= default". Only the
# value types that define what copying means for everyone else write their own.
cmake_policy(SET CMP0057 NEW)
set(allowed Object Ref Fresh Event UiEvent Seed)
set(name "[A-Za-z_][A-Za-z0-9_]*")
set(bad "")
file(GLOB_RECURSE files ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/src/*.h ${ROOT}/src/*.cpp
     ${ROOT}/content/*.h ${ROOT}/content/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp)
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "(${name})\\(const (${name})&")
  foreach(l ${lines})
    string(REGEX MATCH "(${name})\\(const (${name})&[ A-Za-z0-9_]*\\)(.*)$" m "${l}")
    if(NOT m OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
      continue()
    endif()
    set(type ${CMAKE_MATCH_1})
    set(rest "${CMAKE_MATCH_3}")
    # A declaration, or the compiler's copy asked for by name, is fine.
    if(rest MATCHES "^ *(= *(default|delete) *)?;" OR type IN_LIST allowed)
      continue()
    endif()
    file(RELATIVE_PATH rel ${ROOT} ${f})
    string(STRIP "${l}" l)
    string(APPEND bad "\n  ${rel}: ${l}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "A copy constructor lists fields by hand (wrap runtime state in eng::Fresh):${bad}")
endif()

# Fails when an object file of the vector steps' units defines a global
# symbol other than its own steps: a function the linker may merge with
# another unit's copy (an inline or template function), compiled for
# another instruction set, would then run where the CPU lacks that set.
# Run as cmake -DNM=<nm> -DOBJECTS=<a;b;...> -P lane_units_symbols.cmake.
set(allowed "^(glibcLanes|microsoftLanes|parkMillerDarwinLanes|parkMillerFreeBsdLanes|temperatureLanes)(4|8|16)\\(")
set(failures "")
set(steps 0)
list(LENGTH OBJECTS units)
if(NOT units EQUAL 3)
  message(FATAL_ERROR "expected the three units' objects, got: ${OBJECTS}")
endif()
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${NM} -C --defined-only --extern-only ${object}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # address, type letter, name
    if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.*)$")
      set(type ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      # The sanitizer's type descriptions are data, never run.
      if(name MATCHES "^typeinfo" OR name MATCHES "^\\.")
        continue()
      endif()
      if(name MATCHES "${allowed}")
        math(EXPR steps "${steps} + 1")
      else()
        list(APPEND failures "${object}: ${type} ${name}")
      endif()
    endif()
  endforeach()
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "global symbols beyond the steps:\n${failures}")
endif()
if(steps EQUAL 0)
  message(FATAL_ERROR "no steps found in ${OBJECTS}: the listing is not what this script reads")
endif()
message(STATUS "${steps} steps and nothing else global in: ${OBJECTS}")

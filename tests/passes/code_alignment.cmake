# Fails unless the code section of each pass's object asks for 64-byte
# alignment: the build setting that keeps each pass's loops in the same
# fetch blocks wherever the linker puts it (src/CMakeLists.txt). Without it
# the sections ask for 16 bytes, and a pass's speed depends on its address.
# Run as cmake -DOBJDUMP=<objdump> -DOBJECTS=<a;b> -P code_alignment.cmake.
list(LENGTH OBJECTS count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected the two passes' objects, got: ${OBJECTS}")
endif()
set(failures "")
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${OBJDUMP} -h ${object} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -h failed on ${object}")
  endif()
  # "  0 .text   000000ce  0000000000000000  0000000000000000  00000040  2**6"
  if(NOT listing MATCHES "\n *[0-9]+ +\\.text +[0-9a-fA-F]+ +[0-9a-fA-F]+ +[0-9a-fA-F]+ +[0-9a-fA-F]+ +2\\*\\*([0-9]+)")
    message(FATAL_ERROR "no .text section in ${object}:\n${listing}")
  endif()
  set(power ${CMAKE_MATCH_1})
  if(power LESS 6)
    math(EXPR bytes "1 << ${power}")
    list(APPEND failures "${object}: .text aligned to ${bytes} bytes, not 64")
  else()
    message(STATUS "${object}: .text aligned to 2**${power}")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()

# Fails unless the code section of each pass's object asks for 64-byte
# alignment: the build setting that keeps each pass's loops in the same
# fetch blocks wherever the linker puts it (src/CMakeLists.txt). Without it
# the sections ask for 16 bytes, and where a pass's loops fall in those
# blocks depends on where the linker puts it.
# Run as cmake -DREADELF=<readelf> -DOBJECTS=<a;b> -P code_alignment.cmake
# for ELF objects, or with -DOBJDUMP=<GNU objdump> for others (PE), whose
# readelf there is none.
list(LENGTH OBJECTS count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected the two passes' objects, got: ${OBJECTS}")
endif()
set(failures "")
foreach(object IN LISTS OBJECTS)
  if(READELF)
    execute_process(COMMAND ${READELF} -S --wide ${object} OUTPUT_VARIABLE listing
      RESULT_VARIABLE status)
    # "  [ 2] .text  PROGBITS  0000000000000000 000040 000188 00  AX  0   0 64"
    set(pattern "\\] \\.text +PROGBITS +[0-9a-fA-F]+ +[0-9a-fA-F]+ +[0-9a-fA-F]+ +[0-9a-fA-F]+ +[A-Z]+ +[0-9]+ +[0-9]+ +([0-9]+)")
  else()
    execute_process(COMMAND ${OBJDUMP} -h ${object} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    # "  0 .text   000000ce  0000000000000000  0000000000000000  00000040  2**6"
    set(pattern "\n *[0-9]+ +\\.text +[0-9a-fA-F]+ +[0-9a-fA-F]+ +[0-9a-fA-F]+ +[0-9a-fA-F]+ +2\\*\\*([0-9]+)")
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "reading the sections of ${object} failed")
  endif()
  if(NOT listing MATCHES "${pattern}")
    message(FATAL_ERROR "no .text section in ${object}:\n${listing}")
  endif()
  if(READELF)
    set(bytes ${CMAKE_MATCH_1})
  else()
    math(EXPR bytes "1 << ${CMAKE_MATCH_1}")
  endif()
  if(bytes LESS 64)
    list(APPEND failures "${object}: .text aligned to ${bytes} bytes, not 64")
  else()
    message(STATUS "${object}: .text aligned to ${bytes} bytes")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()

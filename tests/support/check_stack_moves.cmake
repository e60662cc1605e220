# Fails when an object of the Windows build moves a 32- or 64-byte vector
# to or from the stack with an instruction that needs it aligned: mingw-w64's
# GCC does not align the 64-bit stack past 16 bytes, so such a move could
# fault. Also fails when no object holds 32-byte vector code at all, since
# then the check would pass by looking at nothing.
#
#   cmake -DOBJDUMP=... -DOBJECTS=a.obj;b.obj -P check_stack_moves.cmake
if(NOT OBJECTS)
  message(FATAL_ERROR "no object to look at")
endif()
set(wide_instructions 0)
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object}
                  OUTPUT_VARIABLE code RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${object}")
  endif()
  string(REGEX MATCHALL "[^\n]*%[yz]mm[^\n]*" wide "${code}")
  list(LENGTH wide count)
  math(EXPR wide_instructions "${wide_instructions} + ${count}")
  foreach(line IN LISTS wide)
    if(line MATCHES "vmov(dqa|dqa32|dqa64|aps|apd|ntdq|ntps|ntpd)[ \t]" AND
       line MATCHES "\\(%[re]?(sp|bp)[,)]")
      message(FATAL_ERROR "aligned wide stack move in ${object}:\n${line}")
    endif()
  endforeach()
endforeach()
if(wide_instructions EQUAL 0)
  message(FATAL_ERROR "no 32-byte vector code in the objects")
endif()
message(STATUS "${wide_instructions} wide vector instructions, no aligned stack move among them")

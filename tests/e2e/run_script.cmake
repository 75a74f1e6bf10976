# Runs one console script headless; flags come from a first line "# args: ...".
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(args "")
if(first MATCHES "^# args: (.*)$")
  separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND ${BIN} --headless ${args} --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} exited ${rc}\n--- stdout (tail)\n${out}\n--- stderr\n${err}")
endif()

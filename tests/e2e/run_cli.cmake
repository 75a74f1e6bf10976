# Runs the binary with ARGS ("|"-separated); it must exit non-zero and say MSG.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${BIN} ${args} INPUT_FILE /dev/null
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT rc MATCHES "^[0-9]+$")
  message(FATAL_ERROR "expected a non-zero exit, got '${rc}'\n${out}\n${err}")
endif()
string(FIND "${err}" "${MSG}" pos)
if(pos EQUAL -1)
  message(FATAL_ERROR "error output lacks '${MSG}':\n${err}")
endif()

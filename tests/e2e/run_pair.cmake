# Two launches sharing one data directory: what the first saved, the second loads.
set(dir "${WORKDIR}/persist-data")
file(REMOVE_RECURSE "${dir}")
foreach(script ${FIRST} ${SECOND})
  execute_process(COMMAND ${BIN} --headless --data-dir "${dir}" --script ${script}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} exited ${rc}\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${dir}")

# A run played with keys and a pad (steering, a power, a pause) is recorded
# as actions and plays back in a fresh process to the same end.
#   -DBIN=cumulo -DWORKDIR=dir
set(dir ${WORKDIR}/replay_keys)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/rec ${dir}/watch)
function(lastState text outVar)
  string(STRIP "${text}" text)
  string(FIND "${text}" "\n" at REVERSE)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${text}" ${at} -1 line)
  string(JSON last GET "${line}" replay last)
  set(${outVar} "${last}" PARENT_SCOPE)
endfunction()
file(WRITE ${dir}/record.cumulo
  "set datos.hasJugado true\nset datos.poder 2\nset datos.corazon 0\nrecord ${dir}/keys.replay\nframes 5\n"
  "key enter\nkey enter\nwait 3\nkey left\nwait 0.7\npad right\nwait 0.4\npad stick 1 0 hold 0.4\n"
  "key space\nwait 1\nkey p\nwait 1\nkey esc\nwait 2.5\npad start\nwait 0.5\npad b\nwait 2.5\n"
  "key a\nwait 0.3\npad x\nwait-death 120\nwait 9\nstate\n")
execute_process(COMMAND ${BIN} --headless --seed 21 --data-dir ${dir}/rec --script ${dir}/record.cumulo
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "recording exited ${rc}\n${err}")
endif()
lastState("${out}" recorded)
string(JSON deathFrame GET "${recorded}" deathFrame)
if(deathFrame STREQUAL "" OR deathFrame STREQUAL "null")
  message(FATAL_ERROR "the recorded run did not end in a death: ${recorded}")
endif()
execute_process(COMMAND ${BIN} --headless --data-dir ${dir}/watch --replay ${dir}/keys.replay
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "replay exited ${rc}\n${err}")
endif()
lastState("${out}" replayed)
foreach(key frames deathFrame distance coins)
  string(JSON a GET "${recorded}" ${key})
  string(JSON b GET "${replayed}" ${key})
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${key} recorded ${a}, replayed ${b}\n${recorded}\n${replayed}")
  endif()
endforeach()
message(STATUS "recorded and replayed alike: ${recorded}")

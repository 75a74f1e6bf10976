# The daily run's layout depends on the date alone: two players (the bot and
# nobody at the controls), two data folders and two process seeds get the
# same spawns up to the idle player's death; the next day's run differs.
#   -DBIN=cumulo -DWORKDIR=dir
set(dir ${WORKDIR}/daily_layout)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
function(dailyRun name seed now bot outVar)
  set(script ${dir}/${name}.cumulo)
  file(WRITE ${script} "set datos.hasJugado true\nframes 5\ntap BotonDiario\ntap BotonJugarDiario\n"
                       "expect replay.daily == true\nbot ${bot}\nwait 120\nspawnlog\n")
  file(MAKE_DIRECTORY ${dir}/${name})
  execute_process(COMMAND ${BIN} --headless --seed ${seed} --now ${now} --data-dir ${dir}/${name} --script ${script}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exited ${rc}\n${err}")
  endif()
  string(STRIP "${out}" out)
  set(${outVar} "${out}" PARENT_SCOPE)
endfunction()

dailyRun(bot 5 2026-12-24T09:00:00 on withBot)
dailyRun(idle 77 2026-12-24T21:30:00 off idle)
dailyRun(nextDay 5 2026-12-25T09:00:00 on nextDay)

# The idle run died early and spawned nothing after: its log, without the
# closing bracket, must begin the bot's.
string(LENGTH "${idle}" n)
math(EXPR n "${n} - 1")
string(SUBSTRING "${idle}" 0 ${n} idlePrefix)
string(LENGTH "${idlePrefix}" n)
if(n LESS 200)
  message(FATAL_ERROR "the idle run logged too little to compare: ${idle}")
endif()
string(FIND "${withBot}" "${idlePrefix}" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "the same day gave two layouts:\n${idle}\n---\n${withBot}")
endif()
string(LENGTH "${withBot}" nb)
if(NOT nb GREATER n)
  message(FATAL_ERROR "the bot's run should have gone on spawning after the idle one's death")
endif()
string(SUBSTRING "${nextDay}" 0 ${n} nextPrefix)
if(nextPrefix STREQUAL idlePrefix)
  message(FATAL_ERROR "the next day gave the same layout")
endif()
message(STATUS "same day: ${n} characters of layout agree; the next day differs")

# Every screen of the screenshot tour (scripts/screens.cumulo), in English and
# in Spanish, walked with the focus instead of photographed: on each, every
# control must be reachable by navigating from the first focused one and
# the first reached back from each (focus-check).
#   -DBIN=cumulo -DWORKDIR=dir -DTOUR=scripts/screens.cumulo
file(READ ${TOUR} tour)
string(REGEX REPLACE "\nscreenshot @OUT@-([^\n]*)\\.png" "\nfocus-check \\1" walk "${tour}")
string(FIND "${walk}" "screenshot" left)
if(NOT left EQUAL -1)
  message(FATAL_ERROR "a screenshot of the tour was not turned into a check")
endif()
set(script ${WORKDIR}/focus_walk.cumulo)
file(WRITE ${script} "${walk}")
foreach(lang en es)
  set(data ${WORKDIR}/focus_walk_${lang})
  file(REMOVE_RECURSE ${data})
  file(MAKE_DIRECTORY ${data})
  execute_process(COMMAND ${BIN} --headless --seed 3 --lang ${lang} --ads fill --now 2026-06-01T12:00:00
                          --data-dir ${data} --script ${script}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${lang}: exit ${rc}\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "all reachable" ok "${out}")
  list(LENGTH ok n)
  if(n LESS 15)
    message(FATAL_ERROR "${lang}: only ${n} screens with a focus checked\n${out}")
  endif()
  message(STATUS "${lang}: ${n} screens walked\n${out}")
endforeach()

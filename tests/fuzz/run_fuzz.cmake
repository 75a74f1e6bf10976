# One short libFuzzer run from the checked-in seeds. New inputs go to a
# scratch folder emptied first, so every run starts from the same corpus;
# -seed fixes libFuzzer's own random choices. Any finding fails the test
# (libFuzzer exits non-zero and writes the input under WORK).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -seed=1 -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${err}")
message(STATUS "${runs}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer exited ${rc}:\n${err}")
endif()

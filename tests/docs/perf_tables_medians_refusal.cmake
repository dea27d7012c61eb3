# Runs scripts/perf_tables.py --check on docs/runs.json with one of the
# whole-run medians compare_whole_run.sh printed changed, and fails unless
# the check refuses it: the printed medians are held to the runs' own.
# -DPYTHON=<interpreter> -DSOURCE_DIR=<source tree> -DCOPY=<scratch data>
file(READ ${SOURCE_DIR}/docs/runs.json runs)
string(REGEX MATCH "\"ratio_medians\": \\{[^}]*\\}" printed "${runs}")
string(REGEX REPLACE "\"stack\": [0-9.]+" "\"stack\": 9.5" block "${printed}")
if(printed STREQUAL "" OR block STREQUAL printed)
  message(FATAL_ERROR "docs/runs.json has no printed median ratio of the stack pass to change")
endif()
string(REPLACE "${printed}" "${block}" changed "${runs}")
file(WRITE ${COPY} "${changed}")
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/perf_tables.py --check --runs ${COPY}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "perf_tables.py --check passed whole-run data whose printed stack ratio reads 9.5")
endif()
if(NOT err MATCHES "the script printed 9.5 for stack")
  message(FATAL_ERROR "perf_tables.py --check refused the data, but not for the median:\n${err}")
endif()
message(STATUS "refused, as it should: the printed stack ratio changed to 9.5")

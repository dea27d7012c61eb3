# Runs scripts/perf_tables.py --check on a copy of docs/performance.md with
# one figure of its first generated table changed, and fails unless the
# check refuses it: a check that passed a page it did not compare would
# hold no table to its data.
# -DPYTHON=<interpreter> -DSOURCE_DIR=<source tree> -DCOPY=<scratch page>
file(READ ${SOURCE_DIR}/docs/performance.md page)
string(FIND "${page}" "<!-- table: growth -->" start)
if(start EQUAL -1)
  message(FATAL_ERROR "docs/performance.md has no growth table to change")
endif()
string(SUBSTRING "${page}" ${start} -1 rest)
# The first figure with a decimal point after the marker, changed as text:
# a last 0 becomes 1 ("0.70" to "0.71"), else a 0 is appended ("9.55" to
# "9.550", the same value written otherwise, which the check refuses too).
string(REGEX MATCH "\\| [0-9]+\\.[0-9]+ \\|" cell "${rest}")
if(cell STREQUAL "")
  message(FATAL_ERROR "no figure found in the growth table")
endif()
string(REGEX REPLACE "([0-9])0 \\|$" "\\11 |" changed "${cell}")
if(changed STREQUAL cell)
  string(REGEX REPLACE " \\|$" "0 |" changed "${cell}")
endif()
string(REPLACE "${cell}" "${changed}" rest "${rest}")
string(SUBSTRING "${page}" 0 ${start} head)
file(WRITE ${COPY} "${head}${rest}")
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/perf_tables.py --check --page ${COPY}
  --bench ${SOURCE_DIR}/docs/bench.json --runs ${SOURCE_DIR}/docs/runs.json
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "perf_tables.py --check passed a page whose cell ${cell} reads ${changed}")
endif()
if(NOT err MATCHES "[-+]\\|")
  message(FATAL_ERROR "perf_tables.py --check refused the page without showing the table's lines:\n${err}")
endif()
message(STATUS "refused, as it should: ${cell} changed to ${changed}")

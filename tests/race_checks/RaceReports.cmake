# Helpers for the race checks: running a headless race for its report, and reading game times from it.

# Game seconds as whole milliseconds ("409.0999" -> 409099), for integer sums.
function(to_millis seconds out)
  if(NOT seconds MATCHES "^([0-9]+)(\\.([0-9]*))?")
    message(FATAL_ERROR "not a time: ${seconds}")
  endif()
  set(whole ${CMAKE_MATCH_1})
  string(SUBSTRING "${CMAKE_MATCH_3}000" 0 3 fraction)
  math(EXPR ms "${whole} * 1000 + 1${fraction} - 1000")
  set(${out} ${ms} PARENT_SCOPE)
endfunction()

# Runs a headless race of the game (RACE) with the given options and --report file, and reads the report into out;
# what names the race in the error when the game exits with a failure.
function(race_report out file what)
  execute_process(COMMAND ${RACE} --headless ${ARGN} --report ${file}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${what} exited with ${status}: ${errors}")
  endif()
  file(READ ${file} report)
  set(${out} "${report}" PARENT_SCOPE)
endfunction()

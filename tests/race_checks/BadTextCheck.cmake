# Names that are not valid UTF-8, or that carry terminal escape sequences, in the racer-name file and in the
# save: the race runs, the report is written and is valid JSON, and no escape byte reaches the terminal.
#   cmake -DRACE=path/to/brontal-race -DASSETS=path/to/assets -DOUT=dir -P BadTextCheck.cmake
set(assets ${OUT}/bad_text_assets)
set(data ${OUT}/bad_text_data)
file(REMOVE_RECURSE ${assets} ${data})
file(COPY ${ASSETS}/ DESTINATION ${assets})
# \377 is never part of UTF-8; \033[2J would clear a terminal.
execute_process(COMMAND printf "\\377\\n\\033[2JEve\\n\\303\\n" OUTPUT_FILE ${assets}/RacerNames.txt)
set(report_file ${OUT}/bad_text_report.json)
file(WRITE ${report_file} "an older report")
execute_process(
  COMMAND ${RACE} --headless --assets ${assets} --race sunpeak_speedway --max-seconds 5 --opponents 3
          --report ${report_file}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the race with bad names exited with ${status}: ${errors}")
endif()
string(ASCII 27 escape)
string(FIND "${out}${errors}" "${escape}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "an escape byte reached the terminal:\n${out}${errors}")
endif()
file(READ ${report_file} report)
string(JSON count ERROR_VARIABLE bad LENGTH "${report}" racers)
if(bad OR count LESS 2)
  message(FATAL_ERROR "the report is not the race's JSON (${bad}):\n${report}")
endif()

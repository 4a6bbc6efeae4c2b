# Replays one lap written down as a script (keys or touches) through the game's own command line and checks the
# report: the player's one lap driven without being put back on the road.
#   cmake -DRACE=path/to/brontal-race -DTRACK=id -DOUT=dir [-DSCRIPT=lap.json] [-DOPTIONS=--touch] -P LapReplayCheck.cmake
# Without SCRIPT the track's key lap is played: content_drive/key_laps/TRACK.json, recorded by KeyLapTest.
if(NOT SCRIPT)
  set(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../content_drive/key_laps/${TRACK}.json)
  if(NOT EXISTS ${SCRIPT})
    message(FATAL_ERROR "no key lap for ${TRACK}: record one with BR_RECORD_KEYS=tests/content_drive/key_laps "
                        "build/test/tests/test_content_drive --gtest_filter='*KeyLap*${TRACK}'")
  endif()
endif()
get_filename_component(name ${SCRIPT} NAME_WE)
set(report_file ${OUT}/lap_replay_${TRACK}_${name}.json)
execute_process(
  COMMAND ${RACE} --headless --race ${TRACK} --laps 1 --opponents 0 ${OPTIONS} --script ${SCRIPT}
          --report ${report_file}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay of ${SCRIPT} exited with ${status}: ${errors}")
endif()
file(READ ${report_file} report)
string(JSON racers LENGTH "${report}" racers)
set(found FALSE)
math(EXPR last "${racers} - 1")
foreach(i RANGE ${last})
  string(JSON player GET "${report}" racers ${i} player)
  if(player)
    set(found TRUE)
    string(JSON laps LENGTH "${report}" racers ${i} lapTimes)
    string(JSON respawns GET "${report}" racers ${i} respawns)
    if(NOT laps EQUAL 1 OR NOT respawns EQUAL 0)
      message(FATAL_ERROR "${SCRIPT} did not drive a clean lap of ${TRACK} (${laps} laps, ${respawns} respawns):\n"
                          "${output}")
    endif()
    string(JSON lap GET "${report}" racers ${i} lapTimes 0)
    message(STATUS "a lap of ${TRACK} from ${name}.json in ${lap} s")
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "the report has no player:\n${report}")
endif()

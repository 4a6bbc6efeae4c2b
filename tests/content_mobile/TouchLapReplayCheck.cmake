# Replays a lap written down as touches (taps_sunpeak_speedway.json, recorded by TouchLapTest) through the game's
# own command line, on the on-screen controls and nothing else, and checks the report: the player's one lap driven
# without being put back on the road.
#   cmake -DRACE=path/to/brontal-race -DSCRIPT=taps.json -DOUT=dir -P TouchLapReplayCheck.cmake
execute_process(
  COMMAND ${RACE} --headless --race sunpeak_speedway --laps 1 --opponents 0 --touch --script ${SCRIPT}
          --report ${OUT}/touch_lap_report.json
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${status}: ${errors}")
endif()
file(READ ${OUT}/touch_lap_report.json report)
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
      message(FATAL_ERROR "the touches did not drive a clean lap (${laps} laps, ${respawns} respawns):\n${output}")
    endif()
    string(JSON lap GET "${report}" racers ${i} lapTimes 0)
    message(STATUS "a lap on the touch buttons in ${lap} s")
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "the report has no player:\n${report}")
endif()

# A checkpoint race on one track with Hard computer drivers: the track's starting clock and the time each
# checkpoint adds must let a good driver reach every checkpoint, so no computer driver runs out of time.
#   cmake -DRACE=path/to/brontal-race -DTRACK=id -DOUT=dir -P CheckpointClockCheck.cmake
set(report_file ${OUT}/checkpoint_clock_${TRACK}.json)
execute_process(
  COMMAND ${RACE} --headless --race ${TRACK} --type Checkpoints --laps 2 --opponents 5 --difficulty Hard
          --seed 4242 --autopilot --report ${report_file}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the checkpoint race on ${TRACK} exited with ${status}: ${errors}")
endif()
file(READ ${report_file} report)
string(JSON knockouts LENGTH "${report}" knockouts)
if(knockouts GREATER 0)
  math(EXPR last "${knockouts} - 1")
  foreach(i RANGE ${last})
    string(JSON reason GET "${report}" knockouts ${i} reason)
    string(JSON name GET "${report}" knockouts ${i} name)
    if(reason STREQUAL "timed out")
      message(FATAL_ERROR "${name} ran out of time in a checkpoint race on ${TRACK}:\n${report}")
    endif()
  endforeach()
endif()

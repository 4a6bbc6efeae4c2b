# Runs a short headless race twice with the same seed and checks the two reports: the same in everything but
# the wall-clock time, with the countdown, "GO!" and every racer in them. Then checks that a bad command line
# exits with status 2 and the usage lines.
#   cmake -DRACE=path/to/brontal-race -DOUT=dir -P RaceReportCheck.cmake
foreach(run 1 2)
  execute_process(
    COMMAND ${RACE} --headless --race kestrel_pass --laps 1 --opponents 3 --seed 777 --autopilot
            --max-seconds 90 --report ${OUT}/race_report_${run}.json
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${status}: ${errors}")
  endif()
  file(READ ${OUT}/race_report_${run}.json report_${run})
  string(JSON report_${run} REMOVE "${report_${run}}" wallClockSeconds)
endforeach()
if(NOT report_1 STREQUAL report_2)
  message(FATAL_ERROR "two runs with the same seed wrote different reports:\n${report_1}\n---\n${report_2}")
endif()

string(JSON racers LENGTH "${report_1}" racers)
string(JSON countdown LENGTH "${report_1}" countdown)
string(JSON go GET "${report_1}" goTime)
string(JSON laps GET "${report_1}" settings laps)
string(JSON autopilot GET "${report_1}" settings autopilot)
if(NOT racers EQUAL 4 OR NOT countdown EQUAL 4 OR go STREQUAL "null" OR NOT laps EQUAL 1 OR NOT autopilot)
  message(FATAL_ERROR "the report misses racers, the countdown or the settings:\n${report_1}")
endif()
# The player is ranked among the racers.
string(JSON player_type TYPE "${report_1}" player rank)
if(NOT player_type STREQUAL "NUMBER")
  message(FATAL_ERROR "the report has no rank for the player:\n${report_1}")
endif()

# The race rules at work: lap ends, checkpoint and speed-trap passages, drift totals, messages, ghosts and the
# checkpoint clock's settings are reported.
string(JSON lap_ends TYPE "${report_1}" racers 0 lapEnds)
string(JSON passages TYPE "${report_1}" racers 0 checkpoints)
string(JSON traps TYPE "${report_1}" racers 0 speedTraps)
string(JSON drift ERROR_VARIABLE no_drift TYPE "${report_1}" racers 0 totalDriftPoints)
string(JSON messages TYPE "${report_1}" messages)
string(JSON ghosts TYPE "${report_1}" ghosts)
string(JSON clock_start TYPE "${report_1}" settings checkpointClock startTime)
if(NOT lap_ends STREQUAL "ARRAY" OR NOT passages STREQUAL "ARRAY" OR NOT traps STREQUAL "ARRAY" OR no_drift
   OR NOT messages STREQUAL "ARRAY" OR NOT ghosts STREQUAL "ARRAY" OR NOT clock_start STREQUAL "NUMBER")
  message(FATAL_ERROR "the report misses what the race rules did:\n${report_1}")
endif()

# A time trial's laps never end it: the run is over, with status 0, once the computer has driven the player's
# laps, still at the wheel after the flying start hands the car back.
execute_process(
  COMMAND ${RACE} --headless --race sunpeak_speedway --type TimeTrial --laps 1 --seed 5 --autopilot
          --report ${OUT}/race_report_time_trial.json
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a time trial exited with ${status}: ${errors}")
endif()
file(READ ${OUT}/race_report_time_trial.json trial)
string(JSON trial_outcome GET "${trial}" outcome)
string(JSON trial_laps LENGTH "${trial}" racers 0 lapTimes)
if(NOT trial_outcome STREQUAL "laps driven" OR NOT trial_laps EQUAL 1)
  message(FATAL_ERROR "the time trial did not drive its lap:\n${trial}")
endif()
# Its lap leaves a ghost of that lap, made as the lap ended.
string(JSON ghosts LENGTH "${trial}" ghosts)
string(JSON ghost_lap GET "${trial}" ghosts 0 replaysLap)
string(JSON ghost_time GET "${trial}" ghosts 0 time)
string(JSON lap_end GET "${trial}" racers 0 lapEnds 0)
if(NOT ghosts EQUAL 1 OR NOT ghost_lap EQUAL 1 OR NOT ghost_time STREQUAL lap_end)
  message(FATAL_ERROR "the time trial's ghost is not reported with its lap:\n${trial}")
endif()

execute_process(COMMAND ${RACE} --headless --race kestrel_pass --laps zero
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 2 OR NOT errors MATCHES "usage: brontal-race")
  message(FATAL_ERROR "a bad --laps exited with ${status}: ${errors}")
endif()

execute_process(COMMAND ${RACE} --headless --race kestrel_pass --autopilot --idle
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 2 OR NOT errors MATCHES "choose one of --autopilot and --idle")
  message(FATAL_ERROR "--autopilot with --idle exited with ${status}: ${errors}")
endif()

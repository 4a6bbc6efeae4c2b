# The checkpoint clock of one track holds on both sides:
#  - it can run out: a player held still on the grid is knocked out "TIMED OUT" / "You ran out of time." the
#    moment the track's start time has run down after "GO!";
#  - it is fair: in checkpoint races of eight Hard computer drivers on two seeds nobody runs out of time;
#  - it is timed on the pace of the track: the seconds a lap's checkpoints add are 1.05 to 1.25 times the median
#    lap of a Medium field (laps measured from each checkpoint passed to the same one a lap later).
#   cmake -DRACE=path/to/brontal-race -DTRACK=id -DTRACKS=assets/tracks -DOUT=dir -P CheckpointClockCheck.cmake
include(${CMAKE_CURRENT_LIST_DIR}/RaceReports.cmake)

file(READ ${TRACKS}/${TRACK}.json design)
string(JSON has_clock ERROR_VARIABLE no_clock GET "${design}" checkpointClock)
if(no_clock)
  message(FATAL_ERROR "${TRACK} has no checkpointClock: time it with tools/checkpoint-clock ${TRACK} --write")
endif()
string(JSON start GET "${design}" checkpointClock start)
string(JSON count LENGTH "${design}" checkpointClock checkpoints)
set(allowed 0)
math(EXPR last "${count} - 1")
foreach(k RANGE ${last})
  string(JSON t GET "${design}" checkpointClock checkpoints ${k})
  to_millis(${t} ms)
  math(EXPR allowed "${allowed} + ${ms}")
endforeach()

# A 3-lap checkpoint race of eight cars with the given options, its report in out.
macro(checkpoint_race name out)
  race_report(${out} ${OUT}/checkpoint_clock_${TRACK}_${name}.json "checkpoint race '${name}' on ${TRACK}"
              --race ${TRACK} --type Checkpoints --laps 3 --opponents 7 ${ARGN})
endmacro()

# Held still: out exactly when the start time is used up, with the fail screen's words.
checkpoint_race(idle report --difficulty Medium --seed 5 --idle)
string(JSON go GET "${report}" goTime)
string(JSON reported_start GET "${report}" settings checkpointClock startTime)
string(JSON title GET "${report}" failScreen title)
string(JSON reason GET "${report}" failScreen reason)
string(JSON player_out ERROR_VARIABLE none GET "${report}" knockouts 0 name)
string(JSON out_at ERROR_VARIABLE none GET "${report}" knockouts 0 time)
to_millis(${start} start_ms)
to_millis(${reported_start} reported_ms)
if(NOT reported_ms EQUAL start_ms)
  message(FATAL_ERROR "the race on ${TRACK} started its clock at ${reported_start} s, the track says ${start} s")
endif()
if(NOT player_out STREQUAL "You" OR NOT title STREQUAL "TIMED OUT" OR NOT reason STREQUAL "You ran out of time.")
  message(FATAL_ERROR "a player held still on ${TRACK} was not timed out first:\n${report}")
endif()
to_millis(${go} go_ms)
to_millis(${out_at} out_ms)
math(EXPR late "${out_ms} - ${go_ms} - ${start_ms}")
if(late LESS -100 OR late GREATER 100)
  message(FATAL_ERROR "a player held still on ${TRACK} timed out ${late} ms after the start time ran out")
endif()

# Hard drivers never run out of time.
foreach(seed 4242 7)
  checkpoint_race(hard_${seed} report --difficulty Hard --seed ${seed} --autopilot --until-all-finished
                  --max-seconds 1800)
  string(JSON knockouts LENGTH "${report}" knockouts)
  if(knockouts GREATER 0)
    message(FATAL_ERROR "a Hard driver ran out of time on ${TRACK} (seed ${seed}):\n${report}")
  endif()
endforeach()

# The lap allowance against the Medium field's pace.
checkpoint_race(medium report --difficulty Medium --seed 11 --autopilot --until-all-finished --max-seconds 1800)
set(laps "")
string(JSON racers LENGTH "${report}" racers)
math(EXPR last_racer "${racers} - 1")
foreach(i RANGE ${last_racer})
  string(JSON player GET "${report}" racers ${i} player)
  string(JSON passed LENGTH "${report}" racers ${i} checkpoints)
  if(player OR passed LESS_EQUAL count)
    continue()
  endif()
  math(EXPR last_lap "${passed} - ${count} - 1")
  foreach(j RANGE ${last_lap})
    math(EXPR j_next "${j} + ${count}")
    string(JSON a GET "${report}" racers ${i} checkpoints ${j} time)
    string(JSON b GET "${report}" racers ${i} checkpoints ${j_next} time)
    to_millis(${a} a_ms)
    to_millis(${b} b_ms)
    math(EXPR lap "${b_ms} - ${a_ms}")
    list(APPEND laps ${lap})
  endforeach()
endforeach()
list(LENGTH laps lap_count)
if(lap_count LESS 10)
  message(FATAL_ERROR "the Medium field on ${TRACK} drove only ${lap_count} laps between checkpoints:\n${report}")
endif()
list(SORT laps COMPARE NATURAL)
math(EXPR middle "${lap_count} / 2")
list(GET laps ${middle} median)
# 1.05 <= allowed / median <= 1.25, in whole per mille.
math(EXPR ratio "${allowed} * 1000 / ${median}")
message(STATUS "${TRACK}: start ${start} s; a lap allows ${allowed} ms, ${ratio} per mille of the median Medium "
               "lap of ${median} ms (${lap_count} laps)")
if(ratio LESS 1050 OR ratio GREATER 1250)
  message(FATAL_ERROR "the checkpoint clock of ${TRACK} allows ${allowed} ms a lap against a median Medium lap of "
                      "${median} ms (${ratio} per mille; 1050 to 1250 wanted): time it again with "
                      "tools/checkpoint-clock ${TRACK} --write")
endif()

# The computer drivers' race tuning on one track: short Circuit races of eight computer drivers (the player's car
# under the computer too), an Easy field and a Hard field on each of two seeds, each run until every car is home.
# Every car must finish, with fewer than one respawn per car per lap, and the Hard opponents' mean finishing time
# must be below the Easy opponents'.
#   cmake -DRACE=path/to/brontal-race -DTRACK=id -DOUT=dir -P RaceTuningCheck.cmake
set(laps 2)
set(opponents 7)
set(seeds 11 12)

include(${CMAKE_CURRENT_LIST_DIR}/RaceReports.cmake)

set(summary "")
foreach(difficulty Easy Hard)
  set(total_${difficulty} 0)
  set(count_${difficulty} 0)
  foreach(seed ${seeds})
    set(report_file ${OUT}/race_tuning_${TRACK}_${difficulty}_${seed}.json)
    set(race "${difficulty} race on ${TRACK} (seed ${seed}, ${laps} laps)")
    race_report(report ${report_file} "${race}" --race ${TRACK} --type Circuit --laps ${laps} --opponents ${opponents}
                --difficulty ${difficulty} --seed ${seed} --autopilot --until-all-finished --max-seconds 900)

    string(JSON racers LENGTH "${report}" racers)
    math(EXPR expected "${opponents} + 1")
    if(NOT racers EQUAL expected)
      message(FATAL_ERROR "the ${race} has ${racers} racers, not ${expected}")
    endif()
    set(respawns 0)
    math(EXPR last "${racers} - 1")
    foreach(i RANGE ${last})
      string(JSON name GET "${report}" racers ${i} name)
      string(JSON finished GET "${report}" racers ${i} finished)
      if(NOT finished)
        message(FATAL_ERROR "${name} did not finish the ${race}")
      endif()
      string(JSON put_back GET "${report}" racers ${i} respawns)
      math(EXPR respawns "${respawns} + ${put_back}")
      # The player's car has a vehicle and a difficulty of its own: only the opponents count for the field.
      string(JSON player GET "${report}" racers ${i} player)
      if(NOT player)
        string(JSON time GET "${report}" racers ${i} finishTime)
        to_millis(${time} ms)
        math(EXPR total_${difficulty} "${total_${difficulty}} + ${ms}")
        math(EXPR count_${difficulty} "${count_${difficulty}} + 1")
      endif()
    endforeach()
    # Fewer than one respawn per car per lap.
    math(EXPR car_laps "${racers} * ${laps}")
    if(NOT respawns LESS car_laps)
      message(FATAL_ERROR "the ${race} had ${respawns} respawns for ${car_laps} car laps")
    endif()
    string(APPEND summary "  ${difficulty} seed ${seed}: ${respawns} respawns in ${car_laps} car laps\n")
  endforeach()
endforeach()

math(EXPR mean_Easy "${total_Easy} / ${count_Easy}")
math(EXPR mean_Hard "${total_Hard} / ${count_Hard}")
string(APPEND summary "  mean opponent finishing time: Easy ${mean_Easy} ms, Hard ${mean_Hard} ms\n")
message(STATUS "race tuning on ${TRACK}:\n${summary}")
if(NOT mean_Hard LESS mean_Easy)
  message(FATAL_ERROR "Hard opponents finished no sooner than Easy ones on ${TRACK}:\n${summary}")
endif()

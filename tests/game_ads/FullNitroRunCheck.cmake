# Level 1 under the computer, the starting grid's full-nitro offer taken by a script: a video watched to its end
# starts the race with a full tank, held full until the first burn; one closed early leaves the tank to fill on
# its own (from empty, a tenth or so by the 20th second).
foreach(run watched closed_early)
  execute_process(
    COMMAND ${RACE} --headless --level 1 --autopilot --seed 7 --verbose
            --report ${OUT}/full_nitro_${run}.json --script ${SCRIPTS}/full_nitro_${run}.json
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run}: the run exited with ${status}: ${errors}")
  endif()
  file(READ ${OUT}/full_nitro_${run}.json report)
  string(JSON nitro GET "${report}" player nitro)
  string(JSON state GET "${report}" states 1 state)
  if(NOT state STREQUAL "Racing")
    message(FATAL_ERROR "${run}: the race did not start after the video (${state}):\n${output}${errors}")
  endif()
  if(run STREQUAL "watched" AND NOT nitro EQUAL 1)
    message(FATAL_ERROR "watched: the tank holds ${nitro}, not 1:\n${output}${errors}")
  endif()
  if(run STREQUAL "closed_early" AND NOT nitro LESS 0.5)
    message(FATAL_ERROR "closed early: the tank holds ${nitro}, filled without a watched video:\n${output}${errors}")
  endif()
  message(STATUS "${run}: the tank holds ${nitro} at 20 s")
endforeach()

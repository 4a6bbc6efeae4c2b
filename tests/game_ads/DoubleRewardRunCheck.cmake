# Level 1 under the computer, then the results screen played by a script: the interstitial closed, the double
# reward's video closed early (nothing), watched to its end (the reward doubled); then the button is gone, and a
# tap where it was plays no second video. Without the doubling the store holds the place's reward twice (finish
# and results).
file(REMOVE_RECURSE ${OUT}/double_reward_store)
execute_process(
  COMMAND ${RACE} --headless --level 1 --autopilot --seed 7 --verbose --data-dir ${OUT}/double_reward_store
          --report ${OUT}/double_reward_report.json --script ${SCRIPT}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the run exited with ${status}: ${errors}")
endif()
file(READ ${OUT}/double_reward_report.json report)
string(JSON reward GET "${report}" player reward)
string(JSON currency GET "${report}" store after Currency)
math(EXPR doubled "3 * ${reward}")
if(NOT reward GREATER 0 OR NOT currency EQUAL doubled)
  message(FATAL_ERROR "the place paid ${reward}; the store holds ${currency}, not ${doubled}:\n${output}${errors}")
endif()
string(REGEX MATCHALL "HandleRewardedAdRewarded event received for 1 Reward" watched "${output}${errors}")
list(LENGTH watched count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} videos watched to their end, not 1:\n${output}${errors}")
endif()
message(STATUS "the reward ${reward} doubled once: ${currency} in the store")

# A data file the game cannot use, one at a time in a copy of the assets: the run says so in one line naming the
# file and stops with status 1 (the input mapping alone falls back on the built-in one and the race goes on),
# never a crash, and nothing claims the scene came up.
#   cmake -DRACE=path/to/brontal-race -DASSETS=path/to/assets -DOUT=dir -P BadDataCheck.cmake
set(assets ${OUT}/bad_data_assets)
set(race --race kestrel_pass --laps 1 --opponents 1 --max-seconds 2)

# bad_data(FILE TEXT STATUS ARGS...): FILE replaced by TEXT, the game run headless with ARGS.
function(bad_data file text expected)
  file(REMOVE_RECURSE ${assets})
  file(COPY ${ASSETS}/ DESTINATION ${assets})
  file(WRITE ${assets}/${file} "${text}")
  execute_process(COMMAND ${RACE} --headless --assets ${assets} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
  # Semicolons would split the lines found into list items.
  string(REPLACE ";" "," all "${errors}${out}")
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "${file}: exited with ${status}, not ${expected}:\n${all}")
  endif()
  get_filename_component(name ${file} NAME)
  string(REGEX MATCHALL "[^\n]*${name}[^\n]*" lines "${all}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${file}: ${count} lines name the file, not one:\n${all}")
  endif()
  if(expected EQUAL 1 AND all MATCHES "menu up|race scene .* up")
    message(FATAL_ERROR "${file}: a scene is reported up after the stop:\n${all}")
  endif()
endfunction()

bad_data(input.json "{\"inputs\": [" 0 ${race})
bad_data(vehicles.json "{\"players\": [" 1 ${race})
bad_data(tracks/kestrel_pass.json "{\"name\": \"Kestrel Pass\", \"points\": 7}" 1 ${race})
bad_data(levels.json "{\"levels\": []}" 1)
bad_data(game.json "{\"storeUrl\": \"http://brontal.example\"}" 1)
file(REMOVE_RECURSE ${assets})

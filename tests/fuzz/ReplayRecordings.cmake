# A fuzz run with every start of the game recorded, then each recording played back by
# lumika-sim: the fuzzer's inputs reach the game only in ways a recording holds, so every
# replay must commit what the run committed, frame for frame.
#
#   cmake -DFUZZ=… -DSIM=… -DSEED=S -DACTIONS=N -DFOLDER=DIR -P ReplayRecordings.cmake
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${FUZZ} --seed ${SEED} --actions ${ACTIONS} --record ${FOLDER}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumika-fuzz failed (${status})")
endif()
file(GLOB recordings ${FOLDER}/*.jsonl)
list(LENGTH recordings count)
# Restarts make a recording each, which starts from the store the one before left.
if(count LESS 2)
  message(FATAL_ERROR "${count} recordings in ${FOLDER}; the run should restart the game")
endif()
foreach(recording ${recordings})
  execute_process(COMMAND ${SIM} --replay ${recording} --check
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${recording} did not replay (${status}):\n${out}${err}")
  endif()
endforeach()
message(STATUS "${count} recordings replayed exactly")

# Runs COMMAND (a list) and fails unless its output equals the file EXPECTED.
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${COMMAND} exited with ${result}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "output of ${COMMAND}:\n${output}\nexpected (${EXPECTED}):\n${expected}")
endif()

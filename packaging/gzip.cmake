# cmake -DGZIP=gzip -DIN=file -DOUT=file.gz -P gzip.cmake: IN compressed
# into OUT at the best ratio, without a name or a time in its header.
execute_process(COMMAND ${GZIP} -9 -n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${GZIP} ${IN}: ${status}")
endif()

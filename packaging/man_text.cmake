# cmake -DGROFF=groff -DIN=flipline.6 -DOUT=flipline.txt -P man_text.cmake:
# the man page formatted as plain UTF-8 text, without the overstrikes and
# escape sequences a terminal's pager would read, for a system without man.
execute_process(COMMAND ${GROFF} -man -Tutf8 -P-c -P-b -P-o -P-u ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${GROFF} ${IN}: ${status}")
endif()

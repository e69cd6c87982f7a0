# Runs the manifest tool on one SVG with a fault in its sprite settings and
# checks that it fails naming the file and the fault, and writes no manifest.
# The SVG's first line names the expectation: "<!-- expect: TEXT -->".
file(STRINGS ${SOURCE_DIR}/${SPRITE} first LIMIT_COUNT 1)
if(NOT first MATCHES "^<!-- expect: (.+) -->$")
  message(FATAL_ERROR "${SPRITE}: the first line must be '<!-- expect: TEXT -->'")
endif()
set(text ${CMAKE_MATCH_1})
file(REMOVE ${OUT})
execute_process(COMMAND ${TOOL} --scale 2 --source-dir ${SOURCE_DIR} --sprite-dir ${SOURCE_DIR} --out ${OUT} ${SPRITE}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "the manifest tool accepted ${SPRITE}")
endif()
string(FIND "${errors}" "${SPRITE}: error: ${text}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected '${SPRITE}: error: ${text}', got: ${errors}")
endif()
if(EXISTS ${OUT})
  message(FATAL_ERROR "a failed run left ${OUT} behind")
endif()

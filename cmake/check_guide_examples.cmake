# Checks that the guide shows each example file exactly as it is: a block that follows
# "<!-- file: NAME -->" and a fence line must equal the file NAME, byte for byte.
# Run as: cmake -DSOURCE_DIR=<repository> -P check_guide_examples.cmake
file(READ "${SOURCE_DIR}/docs/guide.md" guide)
foreach(name examples/records.c examples/records.cpp examples/direct.c examples/unformatted.c
             examples/inquire.c examples/statements.cpp examples/namelist.c
             examples/namelist.cpp)
  string(FIND "${guide}" "<!-- file: ${name} -->\n" marker)
  if(marker EQUAL -1)
    message(FATAL_ERROR "docs/guide.md does not show ${name}")
  endif()
  string(SUBSTRING "${guide}" ${marker} -1 rest)
  string(FIND "${rest}" "\n" line_end)          # the marker's line
  math(EXPR start "${line_end} + 1")
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "\n" line_end)          # the opening fence
  math(EXPR start "${line_end} + 1")
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "\n```\n" fence)
  if(fence EQUAL -1)
    message(FATAL_ERROR "docs/guide.md: the block of ${name} is not closed")
  endif()
  math(EXPR length "${fence} + 1")
  string(SUBSTRING "${rest}" 0 ${length} block)
  file(READ "${SOURCE_DIR}/${name}" actual)
  if(NOT block STREQUAL actual)
    message(FATAL_ERROR "docs/guide.md shows ${name} other than it is: copy the file into the guide")
  endif()
endforeach()

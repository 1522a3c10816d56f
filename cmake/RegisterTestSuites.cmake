# Run by CTest before the tests (see zanfo_add_test_programs): lists the cases of one test program
# and registers one test per suite, which runs that suite's cases in one process. Expects
# `program` (the executable) and `on_display` to be set. Suites draw offscreen, except those of a
# program on the display, which draw on the test session's X display (ZANFO_TEST_DISPLAY) when
# there is one.
if(NOT EXISTS "${program}")
  message(WARNING "The test program ${program} is not built; build before running the tests.")
  return()
endif()
execute_process(COMMAND "${program}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${program} --gtest_list_tests failed (${listed})")
endif()
set(platform "QT_QPA_PLATFORM=offscreen")
if(on_display AND NOT "$ENV{ZANFO_TEST_DISPLAY}" STREQUAL "")
  set(platform "QT_QPA_PLATFORM=xcb;DISPLAY=$ENV{ZANFO_TEST_DISPLAY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with "." (a typed or parameterised one
  # with a comment after it); its cases follow, indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${program}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${platform}")
  endif()
endforeach()

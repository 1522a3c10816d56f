# Run by CTest before the tests (see zanfo_add_test_programs): lists the cases of one test program
# and registers one test per suite, which runs that suite's cases in one process. Expects
# `program` (the executable) to be set.
if(NOT EXISTS "${program}")
  message(WARNING "The test program ${program} is not built; build before running the tests.")
  return()
endif()
execute_process(COMMAND "${program}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${program} --gtest_list_tests failed (${listed})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with "." (a typed or parameterised one
  # with a comment after it); its cases follow, indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${program}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endforeach()

# keldoran_discover_tests(TARGET [SLOW GTEST_PATTERN...]): the GoogleTest
# cases of TARGET as ctest tests. The slow ones (seconds of real programs,
# waits or networks) get a cost, so that ctest starts them first while it has
# no timings of its own yet (a new build): started last, one of them would
# hold up the end of the run.
function(keldoran_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 DISCOVER "" "" "SLOW")
  if(NOT DISCOVER_SLOW)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
    return()
  endif()
  list(JOIN DISCOVER_SLOW ":" slow)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER ${slow} PROPERTIES TIMEOUT 600 COST 100)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER -${slow} PROPERTIES TIMEOUT 600)
endfunction()

# keldoran_discover_tests(TARGET [SLOW GTEST_PATTERN...]): the GoogleTest
# cases of TARGET as ctest tests. The slow ones (seconds of real programs,
# waits or networks) get a cost, so that ctest starts them first while it has
# no timings of its own yet (a new build): started last, one of them would
# hold up the end of the run. With SLOW_LOCK the slow ones also take that
# resource lock, one at a time: for cases that keep every core busy, so that
# ctest may run more tests than cores (most of them wait) without piling
# these up.
function(keldoran_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 DISCOVER "" "SLOW_LOCK" "SLOW")
  if(NOT DISCOVER_SLOW)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
    return()
  endif()
  list(JOIN DISCOVER_SLOW ":" slow)
  set(lock)
  if(DISCOVER_SLOW_LOCK)
    set(lock RESOURCE_LOCK ${DISCOVER_SLOW_LOCK})
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER ${slow} PROPERTIES TIMEOUT 600 COST 100 ${lock})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER -${slow} PROPERTIES TIMEOUT 600)
endfunction()

# solitaire_add_tests(<layer> LIBS <libs...> [EXCLUDE <regex>] [STANDALONE]): every
# .cpp of tests/<layer>/, except paths matching EXCLUDE, becomes one GoogleTest
# program, test_<layer>, run by CTest. The engine fixture of tests/support/ is
# linked in unless STANDALONE is given (programs that do not use the engine);
# the card-table fixtures of tests/support/table/ go with programs of the game core.
file(GLOB SOLITAIRE_TEST_SUPPORT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
file(GLOB SOLITAIRE_TABLE_TEST_SUPPORT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/table/*.cpp)
function(solitaire_add_tests layer)
  cmake_parse_arguments(ARG "STANDALONE" "EXCLUDE" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  if(ARG_STANDALONE)
    add_executable(test_${layer} ${sources})
  elseif(solitaire_core IN_LIST ARG_LIBS)
    add_executable(test_${layer} ${sources} ${SOLITAIRE_TEST_SUPPORT} ${SOLITAIRE_TABLE_TEST_SUPPORT})
  else()
    add_executable(test_${layer} ${sources} ${SOLITAIRE_TEST_SUPPORT})
  endif()
  target_include_directories(test_${layer} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(test_${layer} PRIVATE ${SOLITAIRE_WARNINGS})
  target_link_libraries(test_${layer} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${layer} PRIVATE
    SOLITAIRE_RESOURCE_DIR="${SOLITAIRE_RESOURCE_DIR}"
    SOLITAIRE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(test_${layer} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

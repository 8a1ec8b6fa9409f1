# Strict warnings for the project's own code (not for third-party headers).
function(quelda_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
endfunction()

# A library of the project: sources given, headers found from src/.
function(quelda_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  quelda_warnings(${name})
endfunction()

# A GoogleTest executable registered with CTest; Qt-using tests run headless.
function(quelda_test name)
  cmake_parse_arguments(T "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Tests find the public corpora beside the source tree through tests/support/corpora.h.
  target_compile_definitions(${name} PRIVATE QUELDA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  quelda_warnings(${name})
  # Parameterised cases are named by their suite's name generator; NO_PRETTY_VALUES keeps CTest
  # from appending the printed parameter (bytes of a struct) to that name.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

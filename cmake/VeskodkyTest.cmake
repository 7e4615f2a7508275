# veskodky_add_test(<name> SOURCES <files...> LIBS <targets...> [SCREENS <WxH>...]
#                   [DISPLAYS <WxH>[+wm][+keyboard]...])
# One GoogleTest binary per call; every case is listed by ctest and runs offscreen, with Qt's
# runtime directory in the build tree rather than in the temporary folder. With SCREENS every
# case runs once on each screen size given, listed as <WxH>.<case>. With DISPLAYS every case
# runs once on each virtual X display given (the binary starts it from VESKODKY_TEST_SCREEN,
# tests/app/ScreenUnderTest.h), with openbox for +wm and the on-screen keyboard for +keyboard,
# listed as x11-<display>.<case>.
set(VESKODKY_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${VESKODKY_TEST_RUNTIME_DIR})
file(CHMOD ${VESKODKY_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(veskodky_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SCREENS;DISPLAYS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  veskodky_use_pch(${name} TEST ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VESKODKY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VESKODKY_PROGRAM_DIR="${VESKODKY_PROGRAM_DIR}"
    VESKODKY_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT ARG_SCREENS AND NOT ARG_DISPLAYS)
    gtest_discover_tests(${name}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${VESKODKY_TEST_RUNTIME_DIR}"
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST)
  endif()
  foreach(screen IN LISTS ARG_SCREENS)
    string(REPLACE "x" ";" size ${screen})
    list(GET size 0 width)
    list(GET size 1 height)
    set(config ${CMAKE_BINARY_DIR}/test-screens/${screen}.json)
    file(WRITE ${config} "{\"screens\": [{\"name\": \"${screen}\", \"x\": 0, \"y\": 0, "
                         "\"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96, "
                         "\"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
    gtest_discover_tests(${name}
      TEST_PREFIX "${screen}."
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config}"
                 ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${VESKODKY_TEST_RUNTIME_DIR}"
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST)
  endforeach()
  foreach(display IN LISTS ARG_DISPLAYS)
    gtest_discover_tests(${name}
      TEST_PREFIX "x11-${display}."
      PROPERTIES ENVIRONMENT "VESKODKY_TEST_SCREEN=${display}"
                 ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${VESKODKY_TEST_RUNTIME_DIR}"
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST)
  endforeach()
endfunction()

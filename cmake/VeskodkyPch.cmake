# Precompiled headers: the standard, GoogleTest and Qt Widgets headers that most sources include,
# compiled once per build tree for the libraries and once for the tests. A precompiled header
# serves only compiles with its own macros and code model, so the targets that see Qt share one
# and the others another. ccache stores compiles that use one only with its time-stamp checks
# relaxed, so with a launcher they are off unless asked for; the fuzz build instruments single
# libraries, which a shared header cannot follow, so it has none.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(pch_default OFF)
else()
  set(pch_default ON)
endif()
option(VESKODKY_PCH "Precompiled headers for the libraries and the tests" ${pch_default})
if(VESKODKY_PCH AND NOT VESKODKY_FUZZ)
  set(VESKODKY_USE_PCH ON)
else()
  set(VESKODKY_USE_PCH OFF)
endif()

set(VESKODKY_PCH_HEADERS
  <algorithm> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <optional> <sstream> <string> <string_view> <vector>)
set(VESKODKY_PCH_QT_HEADERS
  <QApplication> <QLabel> <QLineEdit> <QPushButton> <QTimer> <QToolButton> <QWidget>)
set(VESKODKY_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# A target of the given kind (STATIC or EXECUTABLE) that only compiles a precompiled header for
# others to reuse. Made here, at the top, so that it has the flags every target starts from.
function(veskodky_add_pch_donor name kind)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles a precompiled header for others.\n")
  if(kind STREQUAL "EXECUTABLE")
    add_executable(${name} ${source})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
  else()
    add_library(${name} STATIC ${source})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endfunction()

if(VESKODKY_USE_PCH)
  veskodky_add_pch_donor(veskodky_library_pch STATIC HEADERS ${VESKODKY_PCH_HEADERS})
  veskodky_add_pch_donor(veskodky_library_qt_pch STATIC
    HEADERS ${VESKODKY_PCH_HEADERS} ${VESKODKY_PCH_QT_HEADERS} LIBS Qt6::Widgets)
  veskodky_add_pch_donor(veskodky_test_pch EXECUTABLE
    HEADERS ${VESKODKY_PCH_HEADERS} ${VESKODKY_PCH_TEST_HEADERS}
    LIBS GTest::gmock GTest::gtest_main)
  veskodky_add_pch_donor(veskodky_test_qt_pch EXECUTABLE
    HEADERS ${VESKODKY_PCH_HEADERS} ${VESKODKY_PCH_QT_HEADERS} ${VESKODKY_PCH_TEST_HEADERS}
    LIBS Qt6::Widgets GTest::gmock GTest::gtest_main)
  # A precompiled header serves only compiles at its own optimization level.
  target_compile_options(veskodky_test_pch PRIVATE ${VESKODKY_TEST_COMPILE_OPTIONS})
  target_compile_options(veskodky_test_qt_pch PRIVATE ${VESKODKY_TEST_COMPILE_OPTIONS})
endif()

# Sets out to TRUE when a target that links the given libraries compiles with Qt's headers.
function(veskodky_sees_qt out)
  set(queue ${ARGN})
  set(seen "")
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^Qt6::")
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(libs ${item} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Sets out to TRUE when a source of the target, or the header of the same name beside one (which
# moc reads too), declares a meta-object.
function(veskodky_declares_meta_objects out target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(files "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
    list(APPEND files ${path} ${header})
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(FILTER files INCLUDE REGEX "\\.(cpp|h)$")
  foreach(file IN LISTS files)
    if(EXISTS ${file})
      file(STRINGS ${file} declared LIMIT_COUNT 1
        REGEX "Q_(OBJECT|GADGET|NAMESPACE|PLUGIN_METADATA)")
      if(declared)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# veskodky_use_pch(<target> LIBRARY|TEST <libraries the target links...>)
# Compiles the target with the shared precompiled header of its kind. A target that sees Qt also
# sees all of Qt Widgets, whose macros that header was compiled with.
function(veskodky_use_pch target kind)
  if(NOT VESKODKY_USE_PCH)
    return()
  endif()
  string(TOLOWER ${kind} kind)
  # A target with nothing for moc still compiles an empty moc file, and loading a header of
  # 100-200 MB would take most of its one to two seconds. Should a meta-object come later, its
  # moc file compiles without the header until the next configure: slower, never wrong.
  veskodky_declares_meta_objects(declares ${target})
  if(NOT declares)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  veskodky_sees_qt(sees_qt ${ARGN})
  if(sees_qt)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
    target_precompile_headers(${target} REUSE_FROM veskodky_${kind}_qt_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM veskodky_${kind}_pch)
  endif()
endfunction()

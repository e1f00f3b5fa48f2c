# qel_library(name SOURCES ... LIBS ...): one static library per source folder.
function(qel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  target_precompile_headers(${name} PRIVATE <QtCore> <QString> <QVariant>)
endfunction()

# qel_test(name SOURCES ... LIBS ... [GUI]): a Qt Test program registered in CTest.
function(qel_test name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_precompile_headers(${name} PRIVATE <QtTest>)
  # The TDS test server (tests/support/TdsServer.h).
  target_compile_definitions(${name} PRIVATE TDS_SERVER_SCRIPT="${PROJECT_SOURCE_DIR}/tests/tds/tdsserver.py"
    FTP_SERVER_SCRIPT="${PROJECT_SOURCE_DIR}/tests/net/ftpserver.py"
    WEBAPP_SCRIPT="${PROJECT_SOURCE_DIR}/tests/support/webapp.py")
  add_test(NAME ${name} COMMAND ${name})
  # A home of its own: the settings and data folders of one test program are not another's,
  # so that programs running side by side never write the same files.
  set(_home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${_home})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${_home}" TIMEOUT 600)
endfunction()

# Adds every direct subfolder of the current folder that has its own CMakeLists.txt.
macro(qel_add_subfolders)
  file(GLOB _qel_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _qel_children)
  foreach(_child ${_qel_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

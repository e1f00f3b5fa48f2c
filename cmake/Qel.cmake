# One precompiled header for every library and test program, made once by qel_pch.
# GCC takes a precompiled header only where every macro defined on the command line when it was
# made is defined the same way, so qel_pch defines no more than every target does: it links
# Qt6::Core alone (QT_CORE_LIB) and gets the other Qt modules' include folders without their
# QT_*_LIB definitions. The headers are the ones the sources use most; QtTest is left out, as what
# it declares depends on each test program's own definitions. All of QtCore is in it because
# <QtTest> includes all of it.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/qel_pch.cpp CONTENT "// The unit that makes the shared precompiled header.\n")
add_library(qel_pch OBJECT ${CMAKE_BINARY_DIR}/qel_pch.cpp)
set_target_properties(qel_pch PROPERTIES AUTOMOC OFF AUTORCC OFF UNITY_BUILD OFF)
target_link_libraries(qel_pch PRIVATE Qt6::Core)
target_include_directories(qel_pch SYSTEM PRIVATE
  $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
target_precompile_headers(qel_pch PRIVATE
  <algorithm> <functional> <memory> <optional>
  <QtCore>
  <QAction> <QColor> <QImage> <QKeyEvent> <QMouseEvent> <QPainter>
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFileDialog> <QFormLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QMenu> <QMessageBox> <QPlainTextEdit>
  <QPushButton> <QSplitter> <QTableView> <QTabWidget> <QToolButton> <QVBoxLayout> <QWidget>)

# Debug information where it is read: line tables (-g1), enough for a backtrace with files and
# lines, in .dwo files beside the objects so that linking a test program does not copy them; whole
# debug information for a debugger comes with a Debug build. Full -g would double the libraries'
# compile time.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-gsplit-dwarf QEL_HAVE_SPLIT_DWARF)
if(QEL_HAVE_SPLIT_DWARF)
  set(QEL_SPLIT_DWARF $<$<CONFIG:RelWithDebInfo,Debug>:-gsplit-dwarf>)
endif()
set(QEL_LIB_DEBUG $<$<CONFIG:RelWithDebInfo>:-g1>)
set(QEL_TEST_DEBUG $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
# The test programs' own units are optimized for compile time (-Og): what they test is in the
# libraries, which keep the build type's optimization.
set(QEL_TEST_OPTIMIZE $<$<CONFIG:RelWithDebInfo>:-Og>)

# gold links several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold QEL_HAVE_GOLD)
if(QEL_HAVE_GOLD)
  add_link_options(-fuse-ld=gold)
endif()

# qel_library(name SOURCES ... LIBS ...): one static library per source folder, compiled in a few
# combined units (QEL_UNITY_BUILD).
function(qel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  target_precompile_headers(${name} REUSE_FROM qel_pch)
  target_compile_options(${name} PRIVATE ${QEL_LIB_DEBUG} ${QEL_SPLIT_DWARF})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${QEL_UNITY_BUILD})
endfunction()

# qel_test(name SOURCES ... LIBS ... [GUI]): a Qt Test program registered in CTest.
function(qel_test name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_precompile_headers(${name} REUSE_FROM qel_pch)
  target_compile_options(${name} PRIVATE ${QEL_TEST_DEBUG} ${QEL_TEST_OPTIMIZE})
  # AUTOMOC's unit of a test program is empty (its moc file is included by the test's source):
  # without the header it costs nothing.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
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

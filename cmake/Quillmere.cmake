# Helpers shared by every module.
#
#   qm_add_library(<name> SOURCES ... [PUBLIC ...] [PRIVATE ...] [WIDGETS] [STATIC])
#   qm_add_test(<name> SOURCES ... LIBS ...)
#
# Include paths are rooted at the project: #include "Platform/Reactive/Signal.h".

set(QM_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# Our libraries are static by default, one per folder target. QM_SHARED_LIBS=ON makes them
# shared: every test program, benchmark and tool then loads them instead of carrying its own
# copy of each library it links (faster links, a smaller build folder), at the cost of the
# app's start-up, which spends its time in the dynamic loader (docs/architecture.md, "Build,
# CI and the layering check"). A shared library links what it uses (--no-undefined), so a
# missing or upward link fails at the library's own link. The fuzz build is always static:
# each fuzz program is one instrumented image.
option(QM_SHARED_LIBS "Build our libraries as shared libraries" OFF)
if(QM_SHARED_LIBS AND NOT QM_FUZZ)
  set(QM_LIBRARY_TYPE SHARED)
  # Qt already compiles everything that links it as position-independent code; CMake's own
  # -fPIC for a shared library's objects would only repeat it.
  set(CMAKE_SHARED_LIBRARY_CXX_FLAGS "")
else()
  set(QM_LIBRARY_TYPE STATIC)
endif()

# STATIC: a library of test support, which links GoogleTest, stays static with QM_SHARED_LIBS.
# GoogleTest is a static library with global state (its flags, the test registry): linked into
# a shared library as well as into the test program, it would exist twice in one process, and
# both copies would construct and destroy the same globals.
function(qm_add_library name)
  cmake_parse_arguments(ARG "WIDGETS;STATIC" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(type ${QM_LIBRARY_TYPE})
  if(ARG_STATIC)
    set(type STATIC)
  endif()
  add_library(${name} ${type} ${ARG_SOURCES})
  if(type STREQUAL "SHARED")
    # Nothing reads a <name>_EXPORTS define: symbols keep the default visibility.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  qm_precompile(${name} ${ARG_WIDGETS})
endfunction()

# Every target reuses one of three precompiled headers instead of building its own: one
# per target cost about 170 MB and 15 s of compiler time each, 65 times over. Three donor
# libraries own them: one without the widget headers, one with them, and one for the test
# programs that adds the test frameworks (a test source compiles about 14% faster with
# them). GCC takes a reused header only where the macros it depends on match; elsewhere it
# warns (-Winvalid-pch) and reads the headers as text, so a mismatch costs time, never
# correctness.
function(qm_pch_donor name)
  if(TARGET ${name})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Owns the shared precompiled header.\n")
  endif()
  set(headers <QObject> <QString> <QList> <QHash> <QVariant> <QByteArray> <QJsonObject>
      <QJsonArray> <QJsonDocument> <QPointer> <functional> <memory> <optional> <vector>)
  add_library(${name} STATIC ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  if(ARGV1 STREQUAL "TESTS")
    # Not <QTest>: it reads QT_NETWORK_LIB, which only some test programs define.
    list(APPEND headers <QWidget> <QPainter> <gtest/gtest.h> <gmock/gmock.h>)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  elseif(ARGV1)
    list(APPEND headers <QWidget> <QPainter>)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  else()
    target_link_libraries(${name} PRIVATE Qt6::Core)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

function(qm_precompile name)
  if(NOT QM_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "TESTS")
    qm_pch_donor(qm_pch_tests TESTS)
    target_precompile_headers(${name} REUSE_FROM qm_pch_tests)
  elseif(ARGV1)
    qm_pch_donor(qm_pch_widgets ON)
    target_precompile_headers(${name} REUSE_FROM qm_pch_widgets)
  else()
    qm_pch_donor(qm_pch_core)
    target_precompile_headers(${name} REUSE_FROM qm_pch_core)
  endif()
endfunction()

# Unity batches: a target's sources compiled a few at a time as one compilation, which reads
# the precompiled header, instantiates the shared templates and emits their code once per
# batch instead of once per source (docs/architecture.md, "Build, CI and the layering
# check", has the figures). QM_UNITY=OFF compiles every source on its own, for a developer who
# edits one test often. The batch files include the sources by their path in the project
# ("tests/Classes/Foo/BarTest.cpp"), never by an absolute one, so that their compilations read
# the same in every clone and every build folder and share the compiler cache (CMake's own
# UNITY_BUILD writes absolute paths).
option(QM_UNITY "Compile the test programs' sources in unity batches" ON)
set(QM_UNITY_BATCH 8 CACHE STRING "Most sources in one unity batch")

# A source stays out of the batches when it has flags of its own, when the meta-object
# compiler has work in it, or with SKIP_UNITY_BUILD_INCLUSION set.
function(_qm_unity_batchable out source)
  set(${out} OFF PARENT_SCOPE)
  if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
    return()
  endif()
  foreach(property IN ITEMS COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                            SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED)
    get_source_file_property(value ${source} ${property})
    if(value)
      return()
    endif()
  endforeach()
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
  if(NOT inside OR NOT EXISTS ${path})
    return()
  endif()
  file(STRINGS ${path} moc LIMIT_COUNT 1
       REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include +\"[^\"]*\\.moc\"|#include +\"moc_")
  if(moc)
    return()
  endif()
  set(${out} ON PARENT_SCOPE)
endfunction()

# Runs when the target's folder has been read, so that the source properties set after the
# target are seen.
function(_qm_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  set(batchable)
  foreach(source IN LISTS sources)
    _qm_unity_batchable(ok ${source})
    if(ok)
      list(APPEND batchable ${source})
    endif()
  endforeach()
  list(LENGTH batchable count)
  if(count LESS 2)
    return()
  endif()
  # Batches as even as the limit allows: 5 sources by 4 make 3 and 2, not 4 and 1.
  math(EXPR batches "(${count} + ${QM_UNITY_BATCH} - 1) / ${QM_UNITY_BATCH}")
  math(EXPR base "${count} / ${batches}")
  math(EXPR larger "${count} % ${batches}")
  set(index 0)
  foreach(batch RANGE 1 ${batches})
    set(size ${base})
    if(batch LESS_EQUAL larger)
      math(EXPR size "${size} + 1")
    endif()
    set(members)
    set(text "// Generated by qm_unity: ${target}'s sources compiled as one.\n")
    foreach(n RANGE 1 ${size})
      list(GET batchable ${index} source)
      math(EXPR index "${index} + 1")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
                 OUTPUT_VARIABLE path)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
      string(APPEND text "#include \"${path}\"\n")
      list(APPEND members ${source})
    endforeach()
    if(size LESS 2)
      continue()
    endif()
    # Written only when it changes: a new time stamp would compile the batch again.
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_${batch}.cpp)
    set(old "")
    if(EXISTS ${file})
      file(READ ${file} old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${file} "${text}")
    endif()
    set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
    # GCC warns of a type from an anonymous namespace used by a class defined in an included
    # file, as a header would share it between sources; an included source shares nothing.
    set_source_files_properties(${file} PROPERTIES
      COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
    target_sources(${target} PRIVATE ${file})
  endforeach()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # Batches of an earlier configuration with more of them.
  file(GLOB stale ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_*.cpp)
  foreach(file IN LISTS stale)
    if(file MATCHES "_unity_([0-9]+)\\.cpp$" AND CMAKE_MATCH_1 GREATER batches)
      file(REMOVE ${file})
    endif()
  endforeach()
endfunction()

#   qm_unity(<target>)    compiles the target's sources in batches of QM_UNITY_BATCH
function(qm_unity target)
  if(NOT QM_UNITY OR QM_UNITY_BATCH LESS 2)
    return()
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _qm_unity_batches [[${target}]])")
endfunction()

# The test programs whose cases show web pages. The browser engine trips
# AddressSanitizer's new/delete size check inside its own library when a page goes, and
# that report cannot be suppressed by library: these programs' cases run with the check
# off (scripts/sanitizers/env.sh keeps it on for every other program). A program that
# starts showing web pages joins the list.
set(QM_WEB_ENGINE_TESTS
  tst_account_pages tst_alerts_monitor_screen tst_alerts_screens tst_baseui tst_shell tst_headlines_feed
  tst_headlines_search tst_headlines_pager tst_headlines_tab tst_research_screens tst_stockdetail_readers
  tst_stockdetail_tabs tst_themes_detail_screen tst_watchlist_web tst_ui_web)
# One variable only: gtest_discover_tests writes a property's list elements as separate
# arguments, so a second one would be read as a property of its own (and the properties
# after it as its values). tests/support/TestMain.cpp sets the browser engine's flags.
set(QM_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
set(QM_WEB_ENGINE_ASAN "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")

# Each program's cases carry its name as their label (scripts/test --only).
function(qm_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${name} PRIVATE qm_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
  qm_precompile(${name} TESTS)
  qm_unity(${name})
  set(modification)
  if(name IN_LIST QM_WEB_ENGINE_TESTS)
    set(modification ENVIRONMENT_MODIFICATION "${QM_WEB_ENGINE_ASAN}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${QM_TEST_ENVIRONMENT}" ${modification} LABELS ${name}
               TIMEOUT 120)
endfunction()

# The meta-object compiler runs only for the targets that have something for it. Without
# this, every test program and benchmark pays a scan of its sources, and the compilation
# of an empty generated file that still loads the precompiled header: 100 of 122 targets,
# about 5% of a first build's compiler time. Looks where AUTOMOC itself looks: the listed
# sources and the header beside each source.
# Whether a source or the header beside it has something for the meta-object compiler,
# where AUTOMOC itself looks.
function(qm_source_needs_moc out path)
  cmake_path(REPLACE_EXTENSION path LAST_ONLY .h OUTPUT_VARIABLE header)
  foreach(file IN ITEMS ${path} ${header})
    if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
      file(STRINGS ${file} hits LIMIT_COUNT 1
           REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include +\"[^\"]*\\.moc\"|#include +\"moc_")
      if(hits)
        set(${out} ON PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

function(qm_automoc_where_needed)
  set(dirs ${PROJECT_SOURCE_DIR})
  set(targets)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${here})
  endwhile()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(automoc ${target} AUTOMOC)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY" OR NOT automoc)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(needed OFF)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
      qm_source_needs_moc(needed ${path})
      if(needed)
        break()
      endif()
    endforeach()
    if(NOT needed)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

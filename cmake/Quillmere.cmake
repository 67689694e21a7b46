# Helpers shared by every module.
#
#   qm_add_library(<name> SOURCES ... [PUBLIC ...] [PRIVATE ...] [WIDGETS])
#   qm_add_test(<name> SOURCES ... LIBS ...)
#
# Include paths are rooted at the project: #include "Platform/Reactive/Signal.h".

set(QM_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

function(qm_add_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  qm_precompile(${name} ${ARG_WIDGETS})
endfunction()

function(qm_precompile name)
  set(headers <QObject> <QString> <QList> <QHash> <QVariant> <QByteArray> <QJsonObject>
      <QJsonArray> <QJsonDocument> <QPointer> <functional> <memory> <optional> <vector>)
  if(ARGV1)
    list(APPEND headers <QWidget> <QPainter>)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

function(qm_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${name} PRIVATE qm_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
  qm_precompile(${name} ON)
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu"
               TIMEOUT 120)
endfunction()

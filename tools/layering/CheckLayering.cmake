# The layering check: every folder includes only its own headers and those of the
# folders its targets link, and the links themselves point down the chain below.
#
#   cmake -DSOURCE_DIR=<checkout> -DTABLE=<build>/layering.txt -P CheckLayering.cmake
#
# TABLE is written at configure time from the link graph (cmake/Layering.cmake): one
# line per folder that defines a target, "folder=allowed;folders". Every target exports
# the project root as its include path, so without this check an include of a
# header-only type from a folder above would build silently.

cmake_minimum_required(VERSION 3.25)

# Bottom-up. A folder may link only folders before it. The feature folders form one
# chain; the lowest ones come first.
set(QM_CHAIN
  Platform/Reactive
  Platform/Foundation
  Platform/UI
  Platform/UI/Web
  Platform/UI/Web/Engine
  Platform/Services
  Resources
  Classes/Core/MarketClock
  Classes/Core/Models
  Classes/Core/AppServices
  Classes/Core/Storage
  Classes/Core/Network
  Classes/Core/RealTime
  Classes/Core/BaseUI
  Classes/Component
  Classes/QuoteCharts
  Classes/WatchList
  Classes/StockDetail
  Classes/Market
  Classes/Headlines
  Classes/Themes
  Classes/Research
  Classes/Alerts
  Classes/Account
)
# The shell sits beside the features: it may use everything below them but knows none.
set(QM_FEATURES
  Classes/QuoteCharts Classes/WatchList Classes/StockDetail Classes/Market Classes/Headlines
  Classes/Themes Classes/Research Classes/Alerts Classes/Account)
set(QM_SHELL Classes/Core/Shell)
# Everything else (app/, tools/, tests/, bench/) is held to its own links only.

if(NOT SOURCE_DIR OR NOT TABLE)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -DTABLE=<table> -P CheckLayering.cmake")
endif()

file(STRINGS ${TABLE} lines REGEX "^[^#].*=")
set(folders)
foreach(line IN LISTS lines)
  string(FIND "${line}" "=" eq)
  string(SUBSTRING "${line}" 0 ${eq} folder)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${line}" ${from} -1 allowed)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  set(allowed_${key} ${allowed})
  list(APPEND folders ${folder})
endforeach()

set(problems)

# The links follow the chain.
foreach(folder IN LISTS folders)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  if(folder STREQUAL QM_SHELL)
    foreach(dep IN LISTS allowed_${key})
      if(dep IN_LIST QM_FEATURES OR NOT dep IN_LIST QM_CHAIN)
        list(APPEND problems "${folder} links ${dep}: the shell knows no feature folder and nothing outside the chain")
      endif()
    endforeach()
    continue()
  endif()
  list(FIND QM_CHAIN ${folder} rank)
  if(rank EQUAL -1)
    continue()
  endif()
  foreach(dep IN LISTS allowed_${key})
    list(FIND QM_CHAIN ${dep} dep_rank)
    if(dep_rank EQUAL -1)
      list(APPEND problems "${folder} links ${dep}, which is not below it in the chain")
    elseif(dep_rank GREATER rank)
      list(APPEND problems "${folder} links ${dep}, which is above it in the chain")
    endif()
  endforeach()
endforeach()

# The folder in the table that owns a path: the longest folder that contains it.
function(owner_of path out)
  get_filename_component(dir "${path}" DIRECTORY)
  set(best "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" len)
    string(LENGTH "${best}" best_len)
    if(len GREATER best_len AND (dir STREQUAL folder OR dir MATCHES "^${folder}/"))
      set(best ${folder})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Every include of a project header is one the folder may make.
set(checked 0)
foreach(folder IN LISTS folders)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    owner_of(${file} owner)
    if(NOT owner STREQUAL folder)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    get_filename_component(file_dir ${file} DIRECTORY)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${include}")
      # Rooted at the project, or next to the including file; anything else is
      # generated or comes from outside.
      if(EXISTS ${SOURCE_DIR}/${header} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${header})
        set(path ${header})
      elseif(EXISTS ${SOURCE_DIR}/${file_dir}/${header})
        set(path ${file_dir}/${header})
      else()
        continue()
      endif()
      owner_of(${path} target_folder)
      if(target_folder STREQUAL "" OR target_folder STREQUAL folder)
        continue()
      endif()
      if(NOT target_folder IN_LIST allowed_${key})
        list(APPEND problems "${file} includes ${header}, but ${folder} does not link ${target_folder}")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH folders folder_count)
list(LENGTH problems problem_count)
if(problem_count GREATER 0)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "layering: ${problem_count} problem(s) in ${checked} files of ${folder_count} folders:\n  ${text}")
endif()
message(STATUS "layering: ${checked} files of ${folder_count} folders include only what they link")

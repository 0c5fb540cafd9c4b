# Takes away what the last `cmake --install` from a build folder put down:
# every file of its manifest, then the folders that installation made, where
# they are empty now. Folders that were there before it are kept. Works from
# the record of installstart.cmake and installend.cmake.
# Usage: cmake -DTAVOLIN_BUILD_DIR=BUILD -P uninstall.cmake (the target
# `uninstall` of the build folder does this).

cmake_policy(VERSION 3.25)

set(manifest "${TAVOLIN_BUILD_DIR}/installed_files.txt")
set(record "${TAVOLIN_BUILD_DIR}/installed_folders.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Nothing to uninstall: no cmake --install from "
                      "${TAVOLIN_BUILD_DIR}, or it was undone")
endif()

file(STRINGS "${manifest}" files)
set(kept)
foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      list(APPEND kept "${file}")
    else()
      message(STATUS "Removed: ${file}")
    endif()
  endif()
endforeach()
if(kept)
  list(LENGTH kept count)
  list(JOIN kept "\n  " kept)
  message(FATAL_ERROR "Could not remove ${count} files (installed by another "
                      "user? then uninstall as that user):\n  ${kept}")
endif()

# Deepest first; rmdir takes only empty folders, so nothing else can go.
if(EXISTS "${record}")
  file(STRINGS "${record}" folders)
  list(SORT folders)
  list(REVERSE folders)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}")
      execute_process(COMMAND rmdir -- "${folder}" RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed)
        message(STATUS "Removed: ${folder}/")
      endif()
    endif()
  endforeach()
endif()
file(REMOVE "${manifest}" "${record}")

# Runs at the start of `cmake --install`, before any file is put down, with
# TAVOLIN_BUILD_DIR set; installend.cmake finishes what it starts. Together
# they keep, in the build folder, the record `uninstall` works from: the files
# of the last installation (installed_files.txt, what install_manifest.txt
# lists) and the folders it made (installed_folders.txt), so that uninstall
# removes those folders and no others. The record is kept apart from
# install_manifest.txt because cpack's staging installation overwrites that.

cmake_policy(VERSION 3.25)

# A manifest left by an installation as another user (say with sudo) would
# make CMake fail when it writes this one's at the end. Removing needs only
# the right to write the build folder, which is the user's even where the
# files in it are not.
file(REMOVE "${TAVOLIN_BUILD_DIR}/install_manifest.txt")

# A package's staging installation is no installation: no record.
set(TAVOLIN_KEEP_RECORD ON)
if("$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" MATCHES "/_CPack_Packages/")
  set(TAVOLIN_KEEP_RECORD OFF)
  return()
endif()

set(record "${TAVOLIN_BUILD_DIR}/installed_folders.txt")
set(earlier)
if(EXISTS "${record}")
  file(STRINGS "${record}" earlier)
endif()

# The destinations are those the install scripts of the build folder name.
file(GLOB_RECURSE scripts "${TAVOLIN_BUILD_DIR}/cmake_install.cmake")
set(destinations)
foreach(script IN LISTS scripts)
  file(STRINGS "${script}" lines REGEX "DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}")
  foreach(line IN LISTS lines)
    if(line MATCHES "DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}([^\"]*)\"")
      list(APPEND destinations "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()

# A folder is the installation's when it does not exist yet, or when an
# earlier installation from this build folder made it; its parents are then
# looked at in turn.
set(TAVOLIN_MADE_FOLDERS)
foreach(folder IN LISTS destinations)
  cmake_path(NORMAL_PATH folder)
  string(REGEX REPLACE "/+$" "" folder "${folder}")
  while(folder AND NOT folder STREQUAL "/")
    if(EXISTS "${folder}" AND NOT folder IN_LIST earlier)
      break()
    endif()
    list(APPEND TAVOLIN_MADE_FOLDERS "${folder}")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES TAVOLIN_MADE_FOLDERS)

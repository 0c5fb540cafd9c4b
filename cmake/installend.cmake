# Runs at the end of `cmake --install`, after every file is put down: writes
# the record that installstart.cmake began (see there).
if(NOT TAVOLIN_KEEP_RECORD)
  return()
endif()
foreach(name files folders)
  file(REMOVE "${TAVOLIN_BUILD_DIR}/installed_${name}.txt")
endforeach()
string(REPLACE ";" "\n" files "${CMAKE_INSTALL_MANIFEST_FILES}")
file(WRITE "${TAVOLIN_BUILD_DIR}/installed_files.txt" "${files}\n")
string(REPLACE ";" "\n" folders "${TAVOLIN_MADE_FOLDERS}")
file(WRITE "${TAVOLIN_BUILD_DIR}/installed_folders.txt" "${folders}\n")

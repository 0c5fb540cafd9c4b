# Run by cpack once the package's files are staged, before they are packed:
# every file and folder, and the archive's headers, get the same time, so
# that two runs over the same tree pack the same bytes. The time is SOURCE_DATE_EPOCH when
# it is set, else the date of the changelog's latest entry (as Debian's own
# tools take it), passed in at configure time.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(epoch "@TAVOLIN_PACKAGE_EPOCH@")
endif()
# The archive's own headers (the .deb's members, the control files) take
# their time from SOURCE_DATE_EPOCH, read by cpack after this script.
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
foreach(dir ${CPACK_TEMPORARY_DIRECTORY})
  execute_process(
    COMMAND find "${dir}" -exec touch -h -d "@${epoch}" {} +
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Could not set the staged files' times in ${dir}")
  endif()
endforeach()

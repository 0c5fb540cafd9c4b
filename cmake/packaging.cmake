# A Debian package: cpack -G DEB in the build folder. Its dependencies are
# worked out from the libraries the program links (dpkg-shlibdeps), plus what
# it needs at run time that no link shows: the Japanese fonts its texts and
# default number font are drawn in, and Qt's Japanese translations of the
# standard dialogs.
set(CPACK_PACKAGE_NAME tavolin)
set(CPACK_PACKAGE_VENDOR "Tavolin project")
# Who answers for the package, as "Name <address>"; a packager sets their
# own with -DTAVOLIN_MAINTAINER="Name <address>".
set(TAVOLIN_MAINTAINER "Tavolin project <tavolin@example.org>" CACHE STRING
  "The package's Maintainer field: Name <address>")
if(NOT TAVOLIN_MAINTAINER MATCHES "^[^<>@,]*[^<>@, ] <[^<>@, ]+@[^<>@, ]+\\.[^<>@, ]+>$")
  message(FATAL_ERROR "TAVOLIN_MAINTAINER must read \"Name <address>\", "
                      "not \"${TAVOLIN_MAINTAINER}\"")
endif()
set(CPACK_PACKAGE_CONTACT "${TAVOLIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVOLIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hexagon grids for tabletop games")
set(CPACK_PACKAGE_DESCRIPTION
  "Tavolin draws sheets of flat-topped hexagons for wargames, board games and
role-playing maps, with optional hex numbers and centre marks. A sheet is
printed at its true size or saved as a PDF, SVG, EMF, placeable WMF, PNG or
BMP file.
Every setting can be given on the command line, so sheets can be made in
scripts without a display. The user interface is in Japanese.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# One package of everything cmake --install puts down ("Unspecified") and
# what only the package carries ("debian", see data/CMakeLists.txt).
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME tavolin)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first package of each version; its entry heads data/changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")

# The same tree packs the same bytes: the staged files all get one time
# (cmake/packagetimes.cmake), SOURCE_DATE_EPOCH's or the date of the
# changelog's latest entry.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog changelog_trailer
     REGEX "^ -- .*>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${changelog_trailer}")
execute_process(COMMAND date -u -d "${changelog_date}" +%s
                OUTPUT_VARIABLE TAVOLIN_PACKAGE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_failed)
if(date_failed OR NOT TAVOLIN_PACKAGE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "data/changelog's latest entry has no date that date(1) reads: "
                      "\"${changelog_date}\"")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/packagetimes.cmake
               ${PROJECT_BINARY_DIR}/packagetimes.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packagetimes.cmake)

include(CPack)

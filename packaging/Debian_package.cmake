# The Debian package (cpack -G DEB in the build folder): tamvik_<version>_<arch>.deb.
include(${CMAKE_CURRENT_LIST_DIR}/Debian_dependencies.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tamvik developers")
set(CPACK_PACKAGE_CONTACT "The Tamvik developers <tamvik@tamvik.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.tamvik.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "punched cardboard music books for street organs")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tamvik reads a MIDI file, places every note on a track of the chosen organ
scale, lays out the holes (bridges in long notes on a laser, rows of strikes
on a punch), writes the G-code and streams it to a CNC machine run by a
Grbl 1.1 controller.

The package holds the desktop program tamvik, the command line tamvik-cli
and fake-grbl, a Grbl stand-in to try the program without a machine.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# dpkg-shlibdeps reads the libraries out of the executables, with their versions; without
# it the library packages are named by hand.
find_program(TAMVIK_DPKG_SHLIBDEPS dpkg-shlibdeps)
set(depends ${TAMVIK_DEBIAN_DEPENDS})
if(TAMVIK_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    list(APPEND depends ${TAMVIK_DEBIAN_LIBRARIES})
endif()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN TAMVIK_DEBIAN_RECOMMENDS ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)

include(CPack)

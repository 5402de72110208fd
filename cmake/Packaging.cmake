# The Debian package: `cpack -G DEB` in a build configured as a packager
# configures it (see README.md, "Installing"). It holds whatever the install
# rules install, with the programs stripped and its dependencies read from
# the programs themselves by dpkg-shlibdeps.

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(ETACS_PACKAGE_MAINTAINER "the etacs-service developers"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME etacs-service)
set(CPACK_PACKAGE_VENDOR "the etacs-service developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Service program for the hand-portable ETACS mobile telephone")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The Debian package installs where the programs were built to look, so the
# configured data folder and the one beside the programs agree; the source
# package keeps the tree's own paths.
set(CPACK_ETACS_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingPrefix.cmake)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ETACS_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description, below the summary; CPack indents its lines for the
# control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A full-screen text program for a technician at a Linux PC: it talks to
the telephone over a serial cable (a serial device, a USB adapter or a
pseudo-terminal), reads, edits, saves, programs and compares the customer
data, country records, radio parameters, ESN and short numbers, and in
test mode mirrors the handset's display and keypad.
.
etacs-defs turns the menu, editor and data files into readable sources
and back; etacs-phonesim runs a simulated telephone on a pseudo-terminal.")

# A source package of the tree as it is, without build folders.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)

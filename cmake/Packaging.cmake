# The Debian package: `cpack -G DEB` in a build configured as a packager
# configures it (see README.md, "Installing"). It holds whatever the install
# rules install, with the programs stripped and its dependencies read from
# the programs themselves by dpkg-shlibdeps. The install rules here add what
# Debian asks of every package: a copyright file in its machine-readable
# form, which holds the licence, and a changelog, both in the documentation
# folder, so that an install outside a package has them too.

include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)

# Placeholders for the one who builds and publishes the package to change:
# the Maintainer field, also the author of the changelog's entries, and the
# Homepage field, also the copyright file's Source.
set(ETACS_PACKAGE_MAINTAINER "etacs-service developers <etacs-service@example.org>"
  CACHE STRING "The Maintainer field of the Debian package: a name and <address>")
set(ETACS_PACKAGE_HOMEPAGE "https://etacs-service.example.org/"
  CACHE STRING "The Homepage field of the Debian package")
# A build folder configured before the field had an address keeps the old
# value in its cache.
if(NOT ETACS_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
  message(WARNING "ETACS_PACKAGE_MAINTAINER is '${ETACS_PACKAGE_MAINTAINER}', "
    "not 'Name <address>': the package's Maintainer field would be malformed")
endif()

# LICENSE without its title and copyright line, as the copyright file's
# licence text: each line indented by one blank, an empty one as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE ETACS_LICENSE_TEXT)
string(REGEX REPLACE "^[^\n]*\n\nCopyright[^\n]*\n\n" "" ETACS_LICENSE_TEXT
  "${ETACS_LICENSE_TEXT}")
string(STRIP "${ETACS_LICENSE_TEXT}" ETACS_LICENSE_TEXT)
string(REPLACE "\n" "\n " ETACS_LICENSE_TEXT " ${ETACS_LICENSE_TEXT}")
string(REPLACE "\n \n" "\n .\n" ETACS_LICENSE_TEXT "${ETACS_LICENSE_TEXT}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in
  ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
# The changelog's latest entry is the project's version (install.package
# checks): a new version gets its entry there.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in
  ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
etacs_gzip(etacs_changelog ETACS_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/debian/changelog)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/debian/copyright
  ${ETACS_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian reports of the package that does not apply, each with why.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME etacs-service)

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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ETACS_PACKAGE_HOMEPAGE})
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

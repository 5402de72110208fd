# Read by cpack for each generator, with the CPACK_ variables of the build.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "${CPACK_ETACS_INSTALL_PREFIX}")
endif()

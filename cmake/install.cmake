# Installs the libraries, their public headers, a CMake package
# (find_package(vorlin CONFIG) gives vorlin::duoCanvas and vorlin::kit) and
# a pkg-config file, duoCanvas.pc.
include(CMakePackageConfigHelpers)

set(VORLIN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vorlin)

install(TARGETS kit duoCanvas EXPORT vorlinTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${VORLIN_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlin)
install(EXPORT vorlinTargets NAMESPACE vorlin:: DESTINATION ${VORLIN_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vorlinConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vorlinConfig.cmake INSTALL_DESTINATION ${VORLIN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vorlinConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/vorlinConfig.cmake
  ${PROJECT_BINARY_DIR}/vorlinConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/dependencies.cmake
  DESTINATION ${VORLIN_CMAKE_DIR})

# The .pc file finds the prefix from its own place, so that
# `cmake --install --prefix` anywhere, or moving the installed tree, keeps it
# right.
file(RELATIVE_PATH VORLIN_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" VORLIN_PC_TO_PREFIX "${VORLIN_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/duoCanvas.pc.in ${PROJECT_BINARY_DIR}/duoCanvas.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/duoCanvas.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

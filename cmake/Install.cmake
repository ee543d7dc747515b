# cmake --install: the library, its public headers, a CMake package
# (find_package(Velkora) gives Velkora::velkora), velkora.pc, the program and
# the data dictionaries and sample sources under share/velkora.
option(VELKORA_INSTALL "Add Velkora's install rules" ${PROJECT_IS_TOP_LEVEL})
if(NOT VELKORA_INSTALL)
  return()
endif()
include(CMakePackageConfigHelpers)

set(VELKORA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velkora)
install(TARGETS velkora EXPORT VelkoraTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/velkora
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT VelkoraTargets NAMESPACE Velkora:: DESTINATION ${VELKORA_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VelkoraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VelkoraConfig.cmake INSTALL_DESTINATION ${VELKORA_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelkoraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VelkoraConfig.cmake
              ${PROJECT_BINARY_DIR}/VelkoraConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/VelkoraDependencies.cmake
        DESTINATION ${VELKORA_CMAKE_DIR})

# pkg-config finds the prefix from the .pc file's own place, so the package
# may be installed under any prefix.
file(RELATIVE_PATH VELKORA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/velkora.pc.in ${PROJECT_BINARY_DIR}/velkora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velkora.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velkora)
if(TARGET velkora-cli)
  install(TARGETS velkora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# What the install rules need built, and no more (`make test` builds this of
# the optimised tree for the consumer test).
add_custom_target(installable)
add_dependencies(installable velkora)
if(TARGET velkora-cli)
  add_dependencies(installable velkora-cli)
endif()

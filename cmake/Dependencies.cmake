# Third-party libraries the library links privately. The same look-ups run in
# an installed package's VelkoraConfig.cmake (cmake/VelkoraDependencies.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/VelkoraDependencies.cmake)

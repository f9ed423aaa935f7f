# Install rules: the library, its headers, a CMake package (lumox::serialization) and lumox.pc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(lumox_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/lumox)

install(TARGETS lumox_serialization EXPORT lumox-targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT lumox-targets NAMESPACE lumox:: FILE lumox-targets.cmake
    DESTINATION ${lumox_cmake_dir})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/lumox-config.cmake.in
    ${PROJECT_BINARY_DIR}/lumox-config.cmake INSTALL_DESTINATION ${lumox_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lumox-config-version.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lumox-config.cmake ${PROJECT_BINARY_DIR}/lumox-config-version.cmake
    DESTINATION ${lumox_cmake_dir})

# The .pc file finds the prefix relative to itself, so `cmake --install --prefix` can move it.
file(RELATIVE_PATH lumox_pc_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" lumox_pc_prefix "${lumox_pc_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/lumox.pc.in ${PROJECT_BINARY_DIR}/lumox.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lumox.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

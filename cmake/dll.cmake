# TVNKELP.dll with its import library, and what `cmake --install` delivers.

set(table_file ${PROJECT_SOURCE_DIR}/src/interface/tvnkelp.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table_file})
file(READ ${table_file} table)
string(REGEX REPLACE ";[^\n]*\n" "" table "${table}")
if(NOT TVN_ARCH STREQUAL i686)
  # Symbols carry no argument size here. The exported names stay as they are.
  string(REGEX REPLACE "@[0-9]+ @" " @" table "${table}")
endif()
file(GENERATE OUTPUT link.def CONTENT "${table}")

# A host's code asks for the symbols, so the linker's own import library, which offers the exported
# names, is replaced by one that maps the first to the second.
string(REGEX REPLACE "[^\n]* PRIVATE\n" "" public_table "${table}")
set(entry "([^ \n]+) = ([^\n]+)")
string(REGEX REPLACE "${entry}" "\\2 == \\1" import_table "${public_table}")
file(GENERATE OUTPUT import.def CONTENT "${import_table}")
# From this form `lib /def:tvnkelp.def` makes one for Visual C++, which binds by ordinal.
string(REGEX REPLACE "${entry}" "\\2" host_table "${public_table}")
file(GENERATE OUTPUT tvnkelp.def CONTENT "${host_table}")

configure_file(cmake/version.rc.in version.rc @ONLY)

add_library(tvnkelp SHARED src/interface/dll_main.cpp ${PROJECT_BINARY_DIR}/link.def
  ${PROJECT_BINARY_DIR}/version.rc)
set_target_properties(tvnkelp PROPERTIES OUTPUT_NAME TVNKELP PREFIX "" EXPORT_NAME TVNKELP)
target_include_directories(tvnkelp PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:include>)
target_link_libraries(tvnkelp PRIVATE tvn_interface)
target_link_options(tvnkelp PRIVATE -Wl,--no-insert-timestamp)
add_custom_command(TARGET tvnkelp POST_BUILD
  COMMAND ${TVN_ARCH}-w64-mingw32-dlltool -d import.def -l $<TARGET_LINKER_FILE:tvnkelp>)

# The installed DLL is stripped; the one in the build folder keeps its symbols for debugging.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS tvnkelp EXPORT TVNKELPTargets RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES include/tvnkelp.h DESTINATION include)
install(FILES ${PROJECT_BINARY_DIR}/tvnkelp.def DESTINATION lib)

# A host's `find_package(TVNKELP)` finds the imported target TVNKELP::TVNKELP.
include(CMakePackageConfigHelpers)
set(package_folder lib/cmake/TVNKELP)
install(EXPORT TVNKELPTargets NAMESPACE TVNKELP:: DESTINATION ${package_folder})
configure_package_config_file(cmake/TVNKELPConfig.cmake.in TVNKELPConfig.cmake
  INSTALL_DESTINATION ${package_folder})
write_basic_package_version_file(TVNKELPConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TVNKELPConfig.cmake
  ${PROJECT_BINARY_DIR}/TVNKELPConfigVersion.cmake DESTINATION ${package_folder})

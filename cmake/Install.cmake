# Where everything goes on `cmake --install` and in the package (GNU layout, any prefix).
include(GNUInstallDirs)

install(TARGETS vornalo-explorer vornalo-ftp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program finds these from its own place: <prefix>/bin/../share/vornalo-explorer.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/sounds/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vornalo-explorer/sounds FILES_MATCHING PATTERN "*.wav")
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/org.vornalo.Explorer.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/org.vornalo.Explorer.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The application icon: the globe and arrow of the logo, square, without its texts.
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/org.vornalo.Explorer.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The PNG sizes rendered from it at build time (tools/render-icon).
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Manual pages, with the project's version, compressed as Debian and most distributions ship
# them (plain where there is no gzip).
find_program(VORNALO_GZIP gzip)
set(VORNALO_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(VORNALO_MAN_PAGES)
foreach(page IN ITEMS vornalo-explorer vornalo-ftp)
  configure_file(${CMAKE_SOURCE_DIR}/resources/linux/man/${page}.1.in ${VORNALO_MAN_DIR}/${page}.1
    @ONLY)
  if(VORNALO_GZIP)
    # -n: no name or time stamp inside, so the package is the same from build to build.
    add_custom_command(OUTPUT ${VORNALO_MAN_DIR}/${page}.1.gz
      COMMAND ${VORNALO_GZIP} -9 -n -c ${VORNALO_MAN_DIR}/${page}.1 > ${VORNALO_MAN_DIR}/${page}.1.gz
      DEPENDS ${VORNALO_MAN_DIR}/${page}.1
      COMMENT "Compressing the manual page ${page}(1)")
    list(APPEND VORNALO_MAN_PAGES ${VORNALO_MAN_DIR}/${page}.1.gz)
  else()
    list(APPEND VORNALO_MAN_PAGES ${VORNALO_MAN_DIR}/${page}.1)
  endif()
endforeach()
add_custom_target(vornalo-man-pages ALL DEPENDS ${VORNALO_MAN_PAGES})
install(FILES ${VORNALO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Bash completion for the command-line tool, loaded on demand by bash-completion. Its own
# folder is taken only when it lies under our prefix: installing to ~/.local must not write
# to /usr/share.
set(VORNALO_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_get_variable(VORNALO_SYSTEM_COMPLETION_DIR bash-completion completionsdir)
  if(VORNALO_SYSTEM_COMPLETION_DIR)
    cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${VORNALO_SYSTEM_COMPLETION_DIR}" NORMALIZE
      VORNALO_COMPLETION_UNDER_PREFIX)
    if(VORNALO_COMPLETION_UNDER_PREFIX)
      file(RELATIVE_PATH VORNALO_BASH_COMPLETION_DIR ${CMAKE_INSTALL_PREFIX}
        ${VORNALO_SYSTEM_COMPLETION_DIR})
    endif()
  endif()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/completion/vornalo-ftp
  DESTINATION ${VORNALO_BASH_COMPLETION_DIR})

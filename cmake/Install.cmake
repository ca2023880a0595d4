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

# The Debian package: `cpack -G DEB` in the build folder makes vornalo-explorer_<version>_<arch>.deb
# from the install rules (cmake/Install.cmake), under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornalo-explorer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vornalo)
set(CPACK_PACKAGE_CONTACT "Vornalo <packages@vornalo.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop FTP client with explorers, a transfer queue and a site book")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps its debugging symbols; the package does not need them.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vornalo.example.org/)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vornalo Explorer shows FTP servers and the local disk in explorer windows:
a server's folder tree, its files and the live dialogue with the server.
Files move between the disk and servers, and between two servers, by drag
and drop or through a background transfer queue that survives a restart.
FTP and FTPS (explicit and implicit TLS) are supported; remote text files
are edited in place.
.
The package also holds vornalo-ftp, a command-line tool on the same engine
for scripts.")
# The Qt, QScintilla and system libraries the programs link come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What is loaded at run time and no linker sees: the SQLite driver of the stored queue, the
# icon theme's folders the icons go into, and libsecret, which QtKeychain opens to reach the
# desktop's keyring. (The SVG plugins come with libqt6svg6, linked; the X11 platform plugin
# with libqt6gui6; the sound back-ends with libqt6multimedia6.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, hicolor-icon-theme, libsecret-1-0")
# Qt's and QScintilla's own texts in the session's language (loaded beside ours), Wayland, the
# icon theme the windows use when the desktop names none, opening files (xdg-open).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqscintilla2-qt6-l10n, \
qt6-wayland, adwaita-icon-theme, xdg-utils, shared-mime-info")
# Printing (lp), the shell completion's loader.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, bash-completion")

include(CPack)

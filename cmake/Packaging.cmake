# The Debian package: `cpack -G DEB` in the build folder (or
# scripts/package.sh) makes rinkaden_<version>_amd64.deb from everything that
# `cmake --install` installs. Its run-time dependencies come from the
# programs' shared libraries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rinkaden)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Rinkaden developers <rinkaden@localhost>")
# The first line is the package's one-line summary.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
engine for 1990s Japanese visual novels on a 256-colour screen
Rinkaden plays visual novels made for a 256-colour Windows desktop of the
1990s: Shift-JIS text typed out in a text window, BMP and MAG pictures
revealed with wipes and pans, looping wave music, a choice dialog, story
flags and seven save slots. It comes with a demo story, a launcher and
desktop entry, a headless player for checks, and snrtool to write and check
scenario files.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The launcher's folder dialog, when one of them is there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity | kdialog")
set(CPACK_STRIP_FILES ON)
include(CPack)

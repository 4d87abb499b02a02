# The Debian package: `cpack -G DEB` in the build directory makes
# brevanor_<version>_<arch>.deb from the install rules. Its library
# dependencies are computed by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME brevanor)
set(CPACK_PACKAGE_VENDOR "Brevanor developers")
set(CPACK_PACKAGE_CONTACT "Brevanor developers <brevanor@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Conway's Game of Life on a wrap-around board")
set(CPACK_PACKAGE_DESCRIPTION
    "Brevanor runs Conway's Game of Life on a board of 100 by 100 cells whose\n\
edges wrap around, in one window: random, dead, alive or text-seeded boards,\n\
single cells toggled by clicking, one generation at a time or a run.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layout's font, or the one with its metrics.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)

include(CPack)

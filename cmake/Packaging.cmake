# The Debian package: `cpack -G DEB` in the build directory makes
# brevanor_<version>_<arch>.deb from the install rules. Its library
# dependencies are computed by dpkg-shlibdeps; the others are what opening
# the window needs beyond the libraries.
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
# Filed as the launcher entry files it (Education, Math), with the binary
# in /usr/bin where every PATH finds it.
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's X11 platform plugin, without which Qt opens no window on X11, and the
# layout's font, or the one with its metrics, without which the texts no
# longer fit their controls. Qt's Wayland plugin spares Wayland users
# Xwayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# What a Debian package documents: the copyright, the changelog and the
# manual page, compressed as Debian wants them (without a timestamp, so that
# builds are alike).
find_program(GZIP gzip REQUIRED)
set(package_files ${PROJECT_BINARY_DIR}/package)
configure_file(cmake/debian/changelog ${package_files}/changelog COPYONLY)
configure_file(docs/brevanor.6 ${package_files}/brevanor.6 @ONLY)
set(compressed "")
foreach(file changelog brevanor.6)
    add_custom_command(OUTPUT ${package_files}/${file}.gz
        COMMAND ${GZIP} -9nkf ${package_files}/${file}
        DEPENDS ${package_files}/${file} VERBATIM)
    list(APPEND compressed ${package_files}/${file}.gz)
endforeach()
add_custom_target(brevanor_package_files ALL DEPENDS ${compressed})

install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${package_files}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevanor)
install(FILES ${package_files}/brevanor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

include(CPack)

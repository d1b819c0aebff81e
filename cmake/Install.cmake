# Installing sonicle2 as a desktop program, and packaging it as a .deb:
#   cmake --install build --prefix /usr/local
#   cmake --build build --target package
include(GNUInstallDirs)

set(SONICLE2_APP_ID org.sonicle2.sonicle2)

# The manual pages of the trace tool and, when it is built, of the windowed program, with the
# version of project() filled in, gzip-compressed as distributions ship manual pages (plain when
# there is no gzip). The metadata takes its release's version from there too.
find_program(GZIP_EXECUTABLE gzip)
set(_sonicle2_pages sonicle2-trace.1)
if(SONICLE2_BUILD_APP)
  list(APPEND _sonicle2_pages sonicle2.1)
endif()
set(_sonicle2_man_pages "")
foreach(_page IN LISTS _sonicle2_pages)
  set(_copy ${CMAKE_CURRENT_BINARY_DIR}/man/${_page})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/doc/${_page} ${_copy} @ONLY)
  if(GZIP_EXECUTABLE)
    add_custom_command(
      OUTPUT ${_copy}.gz
      COMMAND ${GZIP_EXECUTABLE} -9 -n -k -f ${_copy}
      DEPENDS ${_copy}
      COMMENT "Compressing the manual page ${_page}"
      VERBATIM)
    list(APPEND _sonicle2_man_pages ${_copy}.gz)
  else()
    list(APPEND _sonicle2_man_pages ${_copy})
  endif()
endforeach()
if(GZIP_EXECUTABLE)
  add_custom_target(sonicle2_man ALL DEPENDS ${_sonicle2_man_pages})
endif()
install(FILES ${_sonicle2_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian keeps the licence of a package under this name.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

if(SONICLE2_BUILD_APP)
  install(FILES data/${SONICLE2_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(data/${SONICLE2_APP_ID}.metainfo.xml
                 ${CMAKE_CURRENT_BINARY_DIR}/data/${SONICLE2_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/data/${SONICLE2_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES src/app/resources/sonicle2.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
  install(FILES src/app/resources/sonicle2-128.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME sonicle2.png)
endif()

# The .deb: installs under /usr and takes its library dependencies from dpkg-shlibdeps; the fonts
# are the ones the windows are laid out with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonicle2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "sonicle2 developers")
set(CPACK_PACKAGE_CONTACT "sonicle2 developers <sonicle2@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animation of the Doppler effect for sound")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "sonicle2 animates the Doppler effect for sound for the classroom. A source\n"
  "and a receiver move along one track at chosen velocities while the source\n"
  "emits pulses; two strip charts show the emitted and the received pulses on\n"
  "one time scale.\n"
  ".\n"
  "The package also holds sonicle2-trace, which runs the simulation without a\n"
  "window and writes what happens as JSON Lines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.sonicle2.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
include(CPack)

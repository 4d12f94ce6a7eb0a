# Installing and packaging: `cmake --install build --prefix P` puts the programs in P/bin,
# the menu entry and the AppStream metainfo in P/share/applications and P/share/metainfo,
# the icon in the hicolor theme, the manual pages, the bash completion of quillary-cli,
# the copyright and changelog in P/share/doc/quillary, and the sample pair in
# P/share/quillary (the guide is inside the program).
# `cpack -G DEB` (run in the build folder) makes a Debian package of the same files.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Sample.cmake)

set(QUILLARY_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quillary)
# The day of this version: the manual pages' date, the metainfo's release and the
# changelog's entry.
set(QUILLARY_RELEASE_DATE 2026-12-15)
set(QUILLARY_APP_ID org.quillary.Quillary)
install(TARGETS quillary RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quillary-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUILLARY_SAMPLE_FILES} DESTINATION ${QUILLARY_INSTALL_DATADIR})
# The guide is compiled into the program (cmake/Guide.cmake); no copy on disk.

# Desktop integration: the menu entry, the AppStream metainfo and the icon at the sizes
# menus and software centres ask for (PNGs drawn from the SVG at build time).
set(QUILLARY_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QUILLARY_DESKTOP_FILE ${QUILLARY_PACKAGING_OUT}/${QUILLARY_APP_ID}.desktop)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${QUILLARY_APP_ID}.desktop ${QUILLARY_DESKTOP_FILE} @ONLY)
set(QUILLARY_METAINFO_FILE ${QUILLARY_PACKAGING_OUT}/${QUILLARY_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${QUILLARY_APP_ID}.metainfo.xml ${QUILLARY_METAINFO_FILE} @ONLY)
install(FILES ${QUILLARY_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLARY_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(QUILLARY_ICON_SVG ${CMAKE_SOURCE_DIR}/src/ui/resources/quillary.svg)
install(FILES ${QUILLARY_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(QUILLARY_RSVG_CONVERT rsvg-convert)
if(QUILLARY_RSVG_CONVERT)
  set(icon_pngs "")
  foreach(size 48 128 256)
    set(png ${QUILLARY_PACKAGING_OUT}/icons/${size}x${size}/quillary.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLARY_PACKAGING_OUT}/icons/${size}x${size}
      COMMAND ${QUILLARY_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QUILLARY_ICON_SVG}
      DEPENDS ${QUILLARY_ICON_SVG}
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(quillary_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: the PNG icons are left out of the install")
endif()

# The manual pages and the Debian changelog, with this version and day in them,
# compressed as Debian installs them (gzip -n: no name or time stamp, so the same
# sources give the same bytes).
set(QUILLARY_MAN_DATE ${QUILLARY_RELEASE_DATE})
find_program(QUILLARY_GZIP gzip REQUIRED)
function(quillary_gzipped source output)
  configure_file(${source} ${output} @ONLY)
  execute_process(COMMAND ${QUILLARY_GZIP} -9nkf ${output} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${output} failed")
  endif()
endfunction()
foreach(page quillary quillary-cli)
  quillary_gzipped(${CMAKE_SOURCE_DIR}/packaging/man/${page}.1.in ${QUILLARY_PACKAGING_OUT}/man/${page}.1)
  install(FILES ${QUILLARY_PACKAGING_OUT}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
quillary_gzipped(${CMAKE_SOURCE_DIR}/packaging/changelog ${QUILLARY_PACKAGING_OUT}/doc/changelog)
install(FILES ${QUILLARY_PACKAGING_OUT}/doc/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillary)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/completion/quillary-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillary")
set(CPACK_PACKAGE_CONTACT "The Quillary developers <developers@quillary.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Payroll for a household employer (1998 tax tables)")
# The long description as Debian wants it: lines of at most 80 characters (CPack puts
# the summary above them and the leading space in front of each).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillary pays one household employee: gross pay, Social Security, Medicare,
federal income tax, advance EIC, the income tax of every state and the
District of Columbia, local wage taxes and net pay, kept in a register with
year-to-date and quarterly totals, pay stubs, quarterly reports and a
year-end summary.
.
Includes the desktop program, the command-line tool quillary-cli, a sample
data file pair and the employer's guide.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillary.org/")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt modules and the fonts the pages name (Arial and Times New Roman resolve to
# Liberation) are stated: the program loads the SVG and print support modules and the
# fonts at run time. The C and C++ runtimes come from dpkg-shlibdeps with their versions
# when it is at hand (dpkg-dev), else they are named without.
set(QUILLARY_DEB_DEPENDS
    "libqt6core6 (>= 6.2), libqt6gui6 (>= 6.2), libqt6widgets6 (>= 6.2), libqt6printsupport6 (>= 6.2), libqt6svg6 (>= 6.2), fonts-liberation2")
find_program(QUILLARY_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUILLARY_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND QUILLARY_DEB_DEPENDS ", libc6, libgcc-s1, libstdc++6")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${QUILLARY_DEB_DEPENDS}")
include(CPack)

# Installing and packaging: `cmake --install build --prefix P` puts the programs in P/bin,
# the menu entry in P/share/applications, the icon in the hicolor theme, and the sample
# pair and the guide (help/, when the checkout has it) in P/share/quillary.
# `cpack -G DEB` (run in the build folder) makes a Debian package of the same files.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Sample.cmake)

set(QUILLARY_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quillary)
if(TARGET quillary)
  install(TARGETS quillary RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS quillary-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUILLARY_SAMPLE_FILES} DESTINATION ${QUILLARY_INSTALL_DATADIR})
# Looked for when installing, so a guide added after configuring is still installed.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${QUILLARY_INSTALL_DATADIR}/help OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quillary.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/src/ui/resources/quillary.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillary")
set(CPACK_PACKAGE_CONTACT "Quillary developers <quillary@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Payroll for a household employer (1998 tax tables)")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillary pays one household employee: gross pay, Social Security, Medicare, federal income tax, advance EIC, the income tax of every state and the District of Columbia, local wage taxes and net pay, kept in a register with year-to-date and quarterly totals. Includes the desktop program, the command-line tool quillary-cli, a sample data file pair and the employer's guide.")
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

if(QUILLARY_TESTS)
  # Builds the package into a temporary folder and lists it; installs nothing.
  set(deb_test_args --build-dir ${CMAKE_BINARY_DIR} --source-dir ${CMAKE_SOURCE_DIR})
  if(TARGET quillary)
    list(APPEND deb_test_args --expect-program)
  endif()
  add_test(NAME packaging_deb
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/packaging/deb_test.py ${deb_test_args})
  set_tests_properties(packaging_deb PROPERTIES TIMEOUT 300)
endif()

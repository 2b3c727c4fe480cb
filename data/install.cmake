# Installing the desktop program (cmake --install, any prefix, DESTDIR honoured) and its Debian
# package (make package). Included by the top-level CMakeLists.txt for the desktop build.
include(GNUInstallDirs)

# The icon, drawn by the program's own graphics library at the usual sizes.
add_executable(icongen tools/icongen.cpp)
target_link_libraries(icongen PRIVATE platform)
set(CURVANA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size ${CURVANA_ICON_SIZES})
  list(APPEND icon_files ${icon_dir}/curvana-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND icongen ${icon_dir} ${CURVANA_ICON_SIZES}
  DEPENDS icongen
  COMMENT "Drawing the icon")

# The manual page and the metadata carry the version; the page is compressed without a time
# stamp, so that the package is the same from one build to the next.
configure_file(data/curvana.1 ${CMAKE_BINARY_DIR}/data/curvana.1 @ONLY)
configure_file(data/org.curvana.curvana.metainfo.xml
               ${CMAKE_BINARY_DIR}/data/org.curvana.curvana.metainfo.xml @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/data/curvana.1.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/data/curvana.1 > ${CMAKE_BINARY_DIR}/data/curvana.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/data/curvana.1
  COMMENT "Compressing the manual page")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/data/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/data/changelog > ${CMAKE_BINARY_DIR}/data/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog)
add_custom_target(install_data ALL DEPENDS ${icon_files} ${CMAKE_BINARY_DIR}/data/curvana.1.gz
                                           ${CMAKE_BINARY_DIR}/data/changelog.gz)

install(TARGETS curvana RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/org.curvana.curvana.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/data/org.curvana.curvana.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${CURVANA_ICON_SIZES})
  install(FILES ${icon_dir}/curvana-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME curvana.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/curvana.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/copyright ${CMAKE_BINARY_DIR}/data/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/curvana)
# The page beside the program, when it has been built (make web) before installing.
set(CURVANA_WEB_PAGE ${PROJECT_SOURCE_DIR}/build-web/curvana.html CACHE FILEPATH
    "The web page installed as share/curvana/curvana.html when it exists")
# Looked for when installing, not when configuring (the page may be built later); without it no
# share/curvana folder is made at all (install(FILES ... OPTIONAL) would leave it there empty).
install(CODE "
  if(EXISTS \"${CURVANA_WEB_PAGE}\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/curvana\"
         TYPE FILE FILES \"${CURVANA_WEB_PAGE}\")
  endif()")

# make package: a Debian package whose dependencies dpkg-shlibdeps computes from the program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME curvana)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Curvana developers <curvana@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-user-dirs)  # finds the pictures folder for F12
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphing tool for school algebra and trigonometry")
# CPack puts the summary first and indents every line of this under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Curvana keeps up to six equations - lines, quadratics, circles, sine, cosine
and tangent curves - and shows the analysis of each: the root of a first-degree
equation, the roots of a quadratic, the centre and radius of a circle. Its plot
screen draws every curve pixel by pixel, so that one sees it grow. It is driven
entirely from the keyboard, in Portuguese, and F12 keeps a picture of the
screen for worksheets.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

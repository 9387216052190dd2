# The Debian package, made by CPack from what `cmake --install` installs (cpack --preset deb in
# the release build). Its dependencies: the shared libraries the programs link (dpkg-shlibdeps),
# the libraries they open while running (ICU for case mapping, gdk-pixbuf for thumbnails: the
# packages that hold them here), and the fonts the drawing uses, which are the fonts-* lines of
# scripts/packages.txt.
set(ORVANE_PACKAGE_MAINTAINER "orvane-widgets maintainers <maintainers@orvane.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${ORVANE_INSTALL_DOCDIR})
# Debian keeps a package's change log compressed, without a time stamp in the gzip header.
set(orvane_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${orvane_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9nc < \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/packaging/changelog
    ${orvane_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(orvane_changelog ALL DEPENDS ${orvane_changelog})
install(FILES ${orvane_changelog} DESTINATION ${ORVANE_INSTALL_DOCDIR})

# The Debian package that holds the file a library's name resolves to; empty when there is none
# (not a Debian system, or the library is not installed).
function(orvane_package_of library out)
  find_library(orvane_lib_${library} NAMES ${library} NO_CACHE)
  set(package "")
  find_program(ORVANE_DPKG_QUERY dpkg-query)
  if(orvane_lib_${library} AND ORVANE_DPKG_QUERY)
    file(REAL_PATH ${orvane_lib_${library}} file)
    execute_process(COMMAND ${ORVANE_DPKG_QUERY} --search ${file}
      OUTPUT_VARIABLE found ERROR_QUIET RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0)
      string(REGEX REPLACE "^([^:,]+).*" "\\1" package "${found}")
    endif()
  endif()
  set(${out} "${package}" PARENT_SCOPE)
endfunction()

string(REGEX MATCH "^[0-9]+" orvane_icu_major "${ICU_VERSION}")
orvane_package_of(libicuuc.so.${orvane_icu_major} icu_package)
orvane_package_of(libgdk_pixbuf-2.0.so.0 pixbuf_package)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/packages.txt)
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/packages.txt orvane_fonts REGEX "^fonts-")
# Unquoted, a package not found is left out.
set(orvane_depends ${icu_package} ${pixbuf_package} ${orvane_fonts})
list(JOIN orvane_depends ", " orvane_depends)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane-widgets)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop widgets of the Orvane assistant and their host")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description below the summary; CPack indents each line and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Six desktop widgets of the Orvane AI assistant: agent status, AI feed, news
digest, favourite pipelines, to-do focus, and a customizable widget drawn from
a design of the user's own. They read what the assistant writes into its
shared app-group store.

orvane-widgets is their command-line widget host: it prints the widgets'
entries and view trees as JSON and draws them as PNG, SVG or PDF, in German,
French or Spanish where the user's language is one of them. It also keeps
them live on a local web page, run by a systemd user service in the user's
own session.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${orvane_depends}")
# xdg-open: serve's default opener, and what the desktop entry runs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "webp-pixbuf-loader, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

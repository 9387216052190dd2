# Where `cmake --install` puts things (GNUInstallDirs), and the fixed paths by which each program
# finds the rest from its own folder: never the search path, so an installed prefix, a copy of it
# unpacked anywhere else and the build tree all work. The build tree is laid out the same way
# around the host's build folder (src/host), so the same paths hold there.
include(GNUInstallDirs)

set(ORVANE_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/orvane-widgets)
set(ORVANE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvane-widgets)

cmake_path(ABSOLUTE_PATH ORVANE_INSTALL_LIBEXECDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  NORMALIZE OUTPUT_VARIABLE orvane_full_libexecdir)
# From bin to the companion's folder, and from either program's folder to the catalogues.
file(RELATIVE_PATH ORVANE_BIN_TO_LIBEXEC ${CMAKE_INSTALL_FULL_BINDIR} ${orvane_full_libexecdir})
file(RELATIVE_PATH ORVANE_BIN_TO_LOCALE ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
file(RELATIVE_PATH ORVANE_LIBEXEC_TO_LOCALE ${orvane_full_libexecdir} ${CMAKE_INSTALL_FULL_LOCALEDIR})

# The build tree's counterparts of bin, libexec/orvane-widgets and share/locale.
set(ORVANE_BUILD_BINDIR ${PROJECT_BINARY_DIR}/src/host)
cmake_path(ABSOLUTE_PATH ORVANE_BIN_TO_LIBEXEC BASE_DIRECTORY ${ORVANE_BUILD_BINDIR} NORMALIZE
  OUTPUT_VARIABLE ORVANE_BUILD_LIBEXECDIR)
cmake_path(ABSOLUTE_PATH ORVANE_BIN_TO_LOCALE BASE_DIRECTORY ${ORVANE_BUILD_BINDIR} NORMALIZE
  OUTPUT_VARIABLE ORVANE_BUILD_LOCALEDIR)

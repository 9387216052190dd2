# What the package holds for its reader besides the manual page, in its documentation folder:
# the store's format and the JSON schemas of its files, and the sample store, which the manual
# page's examples read (share/doc/orvane-widgets/examples/store).
install(FILES ${PROJECT_SOURCE_DIR}/docs/store-format.md DESTINATION ${ORVANE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/schemas DESTINATION ${ORVANE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/store DESTINATION ${ORVANE_INSTALL_DOCDIR}/examples)

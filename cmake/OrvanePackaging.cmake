# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it
# (`cpack -G DEB` in the native tree):
#   bin/                  orvane-render, orvane-editor, orvane-aaxhost, orvane-validate
#   lib/lv2/Orvane.lv2/   the LV2 bundle (its rules are in dll/lv2), where hosts look for it
#   lib/orvane/           the native AAX-style plug-in library, for orvane-aaxhost --plugin
#                         and orvane-validate --plugin
install(TARGETS orvane-render orvane-editor orvane-aaxhost orvane-validate RUNTIME DESTINATION bin)
install(TARGETS orvane_aaxplugin LIBRARY DESTINATION lib/orvane)

set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Quenmark Audio")
set(CPACK_PACKAGE_CONTACT "Quenmark Audio")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Orvane, a pitch-following resonator: LV2 plug-in and tools")
set(CPACK_PACKAGE_DESCRIPTION
    "Listens to its input, finds the strongest pitches in it and rings tuned resonators at those pitches, mixed back with the dry signal. Holds the LV2 bundle (mono and stereo) for Linux hosts and the command-line tools orvane-render, orvane-editor, orvane-aaxhost and orvane-validate.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # orvane_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the binaries link, as dpkg-shlibdeps finds them (libsndfile, fftw, cairo, …).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)

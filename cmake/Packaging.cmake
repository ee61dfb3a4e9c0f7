# `cpack -G DEB` in a build tree writes vizerad_VERSION_ARCH.deb with the files that
# `cmake --install` installs, below /usr, so that `apt install ./vizerad_*.deb` pulls in what
# the programs need at run time.
set(CPACK_PACKAGE_NAME vizerad)
set(CPACK_PACKAGE_VENDOR "Vizerad")
set(CPACK_PACKAGE_CONTACT "Vizerad developers <vizerad@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Small-signal analysis of linear active networks")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads a network data file, reduces the circuit to the two-port between node 1 and node 2\n\
and shows the transfer function as magnitude and phase charts, an oscilloscope and an\n\
information panel. vizerad is the desktop program, vizerad-cli analyses and renders headless.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The shared libraries both programs link, and the font faces the drawing resolves its faces to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libcairo2, libfontconfig1, libfreetype6, libpng16-16, \
libwxbase3.2-1, libwxgtk3.2-1, fonts-liberation2, fonts-dejavu-core, fonts-urw-base35, \
shared-mime-info")
include(CPack)

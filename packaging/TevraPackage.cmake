# The Debian package (cpack -G DEB, run by scripts/package.sh): tevra_VERSION_ARCH.deb with
# everything the install rules hold, its run-time dependencies found from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tevra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tevra")
set(CPACK_PACKAGE_CONTACT "${TEVRA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME tevra)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TEVRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TEVRA_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries do not name: Qt's window-system plugins, a face for the Japanese texts (the
# ones the program looks for), and Qt's own dialog texts in Japanese. The libraries found by
# dpkg-shlibdeps are added to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk | fonts-ipaexfont-gothic | fonts-ipafont-gothic | fonts-vlgothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour photometric stereo: surface normals from photographs")
# The long description; CPack indents it and marks the empty line as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tevra estimates a unit surface normal and a colour albedo at every pixel of
a still scene photographed from one viewpoint under 3 to 10 known light
directions, refines them iteratively, and saves pictures of the albedo, the
zenith and azimuth angles, needle maps, re-renderings, normal files, height
maps and meshes. Results are the same on every machine and for every thread
count.

The package holds the desktop program tevra, the batch tool tevra-batch,
tevra-import (photographs and light directions to an input set) and
tevra-make-scene (synthetic scenes with known normals), with manual pages
and bash completion.")

include(CPack)

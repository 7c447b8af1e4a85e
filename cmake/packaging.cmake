# The Debian package: "cpack -G DEB" in a build folder packs everything "cmake --install" puts
# under /usr, and dpkg-shlibdeps (package dpkg-dev) finds the dependencies from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "predicts where the peptides of a protein digest elute in reversed-phase HPLC")
set(CPACK_PACKAGE_DESCRIPTION
    "kelvo digests a protein sequence in silico at the sites of a peptidase, scores every "
    "peptide by summing per-residue retention coefficients and UV absorbance, and draws the "
    "digest as a stick chromatogram. It comes with ready parameter sets from the literature "
    "(retention coefficients at several pH values and ion-pair reagents, absorbance at 214 and "
    "280 nm, common peptidases) in /usr/share/kelvo/parameters.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "kelvo developers")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The Debian package: "cpack -G DEB" in a build folder packs everything "cmake --install" puts
# under /usr, and dpkg-shlibdeps (package dpkg-dev) finds the dependencies from the binaries.
# tools/build-package.sh builds only what the package holds, with Debian's build flags, and
# packs it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvo)
set(CPACK_PACKAGE_VERSION ${KELVO_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "predicts where the peptides of a protein digest elute in reversed-phase HPLC")
# One list item per line of the long description, each shorter than 80 characters.
set(kelvo_description
    "kelvo helps plan reversed-phase HPLC runs of protein digests. It digests a"
    "protein sequence in silico at the sites of a peptidase, scores every"
    "peptide by summing per-residue retention coefficients and UV absorbance,"
    "and draws the digest as a stick chromatogram on a linear or natural-log"
    "axis that can be zoomed, scrolled and saved as a bitmap."
    "."
    "The command-line tool kelvo-cli does the same work on whole proteomes: it"
    "writes peptide lists, tables of every peptide's retention and peak, and"
    "charts as BMP, PNG or SVG files."
    "."
    "Ready parameter sets from the literature come with it in"
    "/usr/share/kelvo/parameters: retention coefficients at several pH values"
    "and ion-pair reagents, absorbance at 214 and 280 nm, and five common"
    "peptidases.")
list(JOIN kelvo_description "\n" CPACK_PACKAGE_DESCRIPTION)
# A contact of the project's own, not a person's.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "kelvo maintainers <kelvo-maintainers@kelvo.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The chart's "Times New Roman" is Liberation Serif on Debian; without it the labels, and so
# the charts, come out in another face. dpkg-shlibdeps adds the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)

# A stripped install drops the compiler's notes as well, as Debian's dh_strip does.
foreach(program IN ITEMS kelvo kelvo-cli kelvo-cli-draw)
    set(folder ${CMAKE_INSTALL_BINDIR})
    if(program STREQUAL kelvo-cli-draw)
        set(folder ${CMAKE_INSTALL_LIBEXECDIR}/kelvo)
    endif()
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/$<TARGET_FILE_NAME:${program}>\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endforeach()

# Everything the package holds, and nothing else: cmake --build FOLDER --target kelvo_package_contents
add_custom_target(kelvo_package_contents)
add_dependencies(kelvo_package_contents kelvo kelvo-cli kelvo-cli-draw kelvo_documents)

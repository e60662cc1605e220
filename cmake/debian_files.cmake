# The files Debian expects in a package beside the program: the manual page
# compressed, and in each package's /usr/share/doc folder a machine-readable
# copyright file and a compressed changelog. gzip -n leaves the file name and
# time out, so the same sources give the same packages.

find_program(CARDSET_GZIP gzip REQUIRED)
set(cardset_debian_dir ${PROJECT_BINARY_DIR}/debian)

# The copyright file in the machine-readable format, with LICENSE as the
# licence text (one source for both).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE cardset_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${cardset_license}")
set(cardset_copyright_holder ${CMAKE_MATCH_1})
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" cardset_license "${cardset_license}")
string(REGEX REPLACE "\n+$" "" cardset_license "${cardset_license}")
string(REGEX REPLACE "\n\n" "\n.\n" cardset_license "${cardset_license}")
string(REGEX REPLACE "\n" "\n " cardset_license "${cardset_license}")
file(CONFIGURE OUTPUT ${cardset_debian_dir}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: cardset
Upstream-Contact: The cardset developers <cardset@example.org>

Files: *
Copyright: @cardset_copyright_holder@
License: Expat
 @cardset_license@
")

configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${cardset_debian_dir}/changelog @ONLY)

add_custom_command(
  OUTPUT ${cardset_debian_dir}/cardset.1.gz ${cardset_debian_dir}/changelog.gz
  COMMAND ${CARDSET_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/docs/cardset.1 > ${cardset_debian_dir}/cardset.1.gz
  COMMAND ${CARDSET_GZIP} -9n -c ${cardset_debian_dir}/changelog > ${cardset_debian_dir}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/cardset.1 ${cardset_debian_dir}/changelog
  COMMENT "Compressing the manual page and the Debian changelog"
  VERBATIM)
add_custom_target(cardset_debian_files ALL
                  DEPENDS ${cardset_debian_dir}/cardset.1.gz ${cardset_debian_dir}/changelog.gz)

install(FILES ${cardset_debian_dir}/cardset.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT runtime)
install(FILES ${cardset_debian_dir}/copyright ${cardset_debian_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/cardset COMPONENT runtime)
install(FILES ${cardset_debian_dir}/copyright ${cardset_debian_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/cardset-dev COMPONENT development)

# The Debian package: the program and mirabelta-admin in /opt/mirabelta with the installation data
# beside them (the program reads config.ini and installation.json from its own folder), commands
# in /usr/bin, a menu entry and its icon. Made from a built tree with
#   cd build && cpack -G DEB
# which writes mirabelta_<version>_amd64.deb.
set(MIRABELTA_INSTALL_DIR opt/mirabelta)
install(TARGETS mirabelta mirabelta-admin RUNTIME DESTINATION ${MIRABELTA_INSTALL_DIR})
file(GLOB MIRABELTA_PACKAGED_DATA CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/installation/*.json ${PROJECT_SOURCE_DIR}/installation/*.png)
install(FILES ${MIRABELTA_PACKAGED_DATA} DESTINATION ${MIRABELTA_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/mirabelta.desktop DESTINATION usr/share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/installation/brasao.png DESTINATION usr/share/pixmaps RENAME mirabelta.png)
foreach(program mirabelta mirabelta-admin)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin\")
    file(CREATE_LINK /${MIRABELTA_INSTALL_DIR}/${program}
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin/${program}\" SYMBOLIC)")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirabelta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Paths above are from the root of the target system.
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_CONTACT "Secretaria Municipal de Educação <suporte@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestão da secretaria municipal de educação")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vagas e encaminhamentos, alunos e matrículas, pessoal, folha e transporte escolar, num\n banco Firebird compartilhado pelas estações. Traz mirabelta-admin para criar, atualizar,\n verificar, copiar e restaurar o banco.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Libraries the binaries link are found by dpkg-shlibdeps (Qt, fbclient, minizip, libxlsxwriter);
# the fonts the documents are laid out with are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The embedded engine lets mirabelta-admin work on a local file; the Portuguese Qt dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
include(CPack)

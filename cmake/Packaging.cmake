# Desktop integration, translations, install rules and the Debian package.
#
# The build tree mirrors the install tree (build/share/...), so the icons and
# the compiled translations are generated where the installed layout puts them.
# Files that name the executable by its absolute path (the .desktop file and the
# D-Bus service file) are written at install time, so that
# `cmake --install <build> --prefix <any>` and CPack's /usr both get the right path.

set(VEXNA_DESKTOP_SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
set(VEXNA_STAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# ---------------------------------------------------------------------------
# MIME types the application claims: read from the document-type list, so the
# .desktop file and the file-type preferences cannot disagree.
# ---------------------------------------------------------------------------
if(EXISTS ${CMAKE_SOURCE_DIR}/resources/DocumentTypes.cmake)
    include(${CMAKE_SOURCE_DIR}/resources/DocumentTypes.cmake)
    vexna_document_mime_types(VEXNA_MIME_TYPE_LIST)
else()
    message(WARNING "resources/DocumentTypes.cmake is missing: the .desktop file claims zip and 7z only")
    set(VEXNA_MIME_TYPE_LIST application/zip application/x-7z-compressed)
endif()
list(JOIN VEXNA_MIME_TYPE_LIST ";" VEXNA_MIME_TYPES)
set(VEXNA_MIME_TYPES "${VEXNA_MIME_TYPES};")

# ---------------------------------------------------------------------------
# .desktop file, D-Bus service file (install time, see above), metainfo
# ---------------------------------------------------------------------------
# Keep the executable placeholder for the install-time pass.
set(VEXNA_EXECUTABLE "@VEXNA_EXECUTABLE@")
configure_file(${VEXNA_DESKTOP_SOURCE_DIR}/vexna.desktop.in
    ${VEXNA_STAGING_DIR}/${VEXNA_BUNDLE_ID}.desktop.in @ONLY)
configure_file(${VEXNA_DESKTOP_SOURCE_DIR}/vexna.service.in
    ${VEXNA_STAGING_DIR}/${VEXNA_BUNDLE_ID}.service.in @ONLY)
unset(VEXNA_EXECUTABLE)

set(VEXNA_METAINFO ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DATADIR}/metainfo/${VEXNA_BUNDLE_ID}.metainfo.xml)
configure_file(${VEXNA_DESKTOP_SOURCE_DIR}/vexna.metainfo.xml.in ${VEXNA_METAINFO} @ONLY)

install(CODE "
    set(VEXNA_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vexna\")
    configure_file(\"${VEXNA_STAGING_DIR}/${VEXNA_BUNDLE_ID}.desktop.in\"
        \"${VEXNA_STAGING_DIR}/install/${VEXNA_BUNDLE_ID}.desktop\" @ONLY)
    configure_file(\"${VEXNA_STAGING_DIR}/${VEXNA_BUNDLE_ID}.service.in\"
        \"${VEXNA_STAGING_DIR}/install/${VEXNA_BUNDLE_ID}.service\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
        TYPE FILE FILES \"${VEXNA_STAGING_DIR}/install/${VEXNA_BUNDLE_ID}.desktop\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services\"
        TYPE FILE FILES \"${VEXNA_STAGING_DIR}/install/${VEXNA_BUNDLE_ID}.service\")
")
install(FILES ${VEXNA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# ---------------------------------------------------------------------------
# Application icon: one SVG of ours, PNG sizes rendered from it at build time.
# A copy of the large PNG also goes into the resources folder, for code that
# draws the icon itself and must not depend on the icon theme.
# ---------------------------------------------------------------------------
find_program(VEXNA_RSVG_CONVERT rsvg-convert REQUIRED)
set(VEXNA_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/icons/vexna.svg)
set(VEXNA_ICON_THEME_DIR ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(VEXNA_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(vexna_icon_outputs "")
foreach(size IN LISTS VEXNA_ICON_SIZES)
    set(dir ${VEXNA_ICON_THEME_DIR}/${size}x${size}/apps)
    set(png ${dir}/${VEXNA_BUNDLE_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${VEXNA_RSVG_CONVERT} --width=${size} --height=${size} --keep-aspect-ratio
                --output=${png} ${VEXNA_ICON_SVG}
        DEPENDS ${VEXNA_ICON_SVG}
        COMMENT "Rendering the ${size}x${size} application icon"
        VERBATIM)
    list(APPEND vexna_icon_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(VEXNA_RESOURCES_ICON ${VEXNA_BUILD_RESOURCES_DIR}/AppIcon.png)
add_custom_command(OUTPUT ${VEXNA_RESOURCES_ICON}
    COMMAND ${CMAKE_COMMAND} -E copy ${VEXNA_ICON_THEME_DIR}/512x512/apps/${VEXNA_BUNDLE_ID}.png
            ${VEXNA_RESOURCES_ICON}
    DEPENDS ${VEXNA_ICON_THEME_DIR}/512x512/apps/${VEXNA_BUNDLE_ID}.png
    VERBATIM)
configure_file(${VEXNA_ICON_SVG} ${VEXNA_ICON_THEME_DIR}/scalable/apps/${VEXNA_BUNDLE_ID}.svg COPYONLY)
add_custom_target(vexna_icons ALL DEPENDS ${vexna_icon_outputs} ${VEXNA_RESOURCES_ICON})
install(FILES ${VEXNA_ICON_THEME_DIR}/scalable/apps/${VEXNA_BUNDLE_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VEXNA_RESOURCES_ICON} DESTINATION ${VEXNA_RESOURCES_SUBDIR})

# A direct install (no DESTDIR, as with `sudo cmake --install build`) refreshes the
# caches of the MIME handlers and icons where such caches exist, as a stale one
# would hide the new files; a package leaves that to the system's triggers.
install(CODE "
    set(applications \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    set(icons \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor\")
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
        find_program(update_desktop_database update-desktop-database)
        find_program(update_icon_cache gtk-update-icon-cache)
        if(update_desktop_database AND EXISTS \"\${applications}/mimeinfo.cache\")
            execute_process(COMMAND \${update_desktop_database} -q \"\${applications}\")
        endif()
        if(update_icon_cache AND EXISTS \"\${icons}/icon-theme.cache\")
            execute_process(COMMAND \${update_icon_cache} -q -t -f \"\${icons}\")
        endif()
    endif()
")

# ---------------------------------------------------------------------------
# Translations: targets vexna_lupdate (refresh the .ts files from the sources)
# and vexna_translations (compile them into <resources>/translations).
# ---------------------------------------------------------------------------
add_subdirectory(${CMAKE_SOURCE_DIR}/translations ${CMAKE_BINARY_DIR}/translations)
foreach(program vexna vexna-finder-extension)
    if(TARGET ${program})
        add_dependencies(${program} vexna_translations vexna_icons)
    endif()
endforeach()

# `cmake --build <build> --target uninstall` undoes `cmake --install <build>`.
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_SOURCE_DIR}/resources/Uninstall.cmake
    COMMENT "Removing the installed files"
    VERBATIM)

# ---------------------------------------------------------------------------
# Debian package: `cmake --build <build> --target package` (or `cpack` in the
# build folder) writes vexna_<version>_<arch>.deb from the install rules above.
# ---------------------------------------------------------------------------
string(REGEX REPLACE "^mailto:" "" vexna_contact "${VEXNA_CONTACT_EMAIL}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexna)
set(CPACK_PACKAGE_VENDOR "The Vexna developers")
set(CPACK_PACKAGE_CONTACT "The Vexna developers <${vexna_contact}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "archive utility: extract, create and browse archives")
set(CPACK_PACKAGE_DESCRIPTION
    "Vexna extracts archives of every common format (zip, 7z, rar, tar, gzip, iso and more) in a background queue, compresses files into zip or 7z archives through 7-Zip, browses an archive as a sortable, filterable tree with a preview, and puts its commands into the file manager's context menu.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VEXNA_CONTACT_WEBSITE})
# Libraries come from dpkg-shlibdeps; what is started or loaded at run time is named here:
# the 7-Zip program behind the resources folder's link, Qt's platform plugins (X11,
# Wayland), the SVG icon engine, D-Bus for single-instance start and activation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "7zip, qt6-qpa-plugins, libqt6svg6, default-dbus-session-bus | dbus-session-bus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, gnome-keyring | libkf5wallet-bin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "nautilus")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

# The desktop program's files and its place on a Linux desktop. Included by this folder's
# CMakeLists.txt after the program's target is defined.
#
# Beside the programs in the build (bin/): the help page, so that FindResource finds it there
# as it finds starttext.ps and orvane-office-print.py. Installed: the three programs in bin/,
# the files FindResource looks for in share/orvane/ (its place relative to bin/ is fixed, so
# the folders are not taken from GNUInstallDirs), the launcher entry and the icon theme's
# PNG files.

set(ORVANE_HELP_PAGE "Orvane PDF Converter - Help.html")
configure_file("${CMAKE_CURRENT_LIST_DIR}/share/${ORVANE_HELP_PAGE}"
               "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${ORVANE_HELP_PAGE}" COPYONLY)

# The icon, drawn by our artwork code in every size the icon theme is given.
set(ORVANE_ICON_SIZES 16 32 48 64 256)
set(ORVANE_ICON_DIR "${CMAKE_CURRENT_BINARY_DIR}/icons")
add_executable(make_icon "${CMAKE_CURRENT_LIST_DIR}/make_icon.cpp")
target_link_libraries(make_icon PRIVATE orvane_desktop)
set_target_properties(make_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
set(ORVANE_ICON_FILES)
foreach(size IN LISTS ORVANE_ICON_SIZES)
  list(APPEND ORVANE_ICON_FILES "${ORVANE_ICON_DIR}/${size}x${size}/orvane-pdf-converter.png")
endforeach()
add_custom_command(OUTPUT ${ORVANE_ICON_FILES}
  COMMAND make_icon "${ORVANE_ICON_DIR}" ${ORVANE_ICON_SIZES}
  DEPENDS make_icon
  COMMENT "Drawing the application icon")
add_custom_target(orvane_icons ALL DEPENDS ${ORVANE_ICON_FILES})

install(TARGETS orvane-pdf2word orvane-office2pdf orvane-pdf-converter RUNTIME DESTINATION bin)
install(FILES
    "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/starttext.ps"
    "${PROJECT_SOURCE_DIR}/office2pdf/orvane-office-print.py"
    "${CMAKE_CURRENT_LIST_DIR}/share/${ORVANE_HELP_PAGE}"
  DESTINATION share/orvane)
install(FILES "${CMAKE_CURRENT_LIST_DIR}/share/orvane-pdf-converter.desktop" DESTINATION share/applications)
foreach(size IN LISTS ORVANE_ICON_SIZES)
  install(FILES "${ORVANE_ICON_DIR}/${size}x${size}/orvane-pdf-converter.png"
          DESTINATION "share/icons/hicolor/${size}x${size}/apps")
endforeach()

# The launcher's MIME types reach the desktop's "Open with" through the desktop database. A
# staged install (DESTDIR) leaves that to the package's own scripts.
install(CODE [[
  find_program(ORVANE_UPDATE_DESKTOP_DATABASE update-desktop-database)
  if(ORVANE_UPDATE_DESKTOP_DATABASE AND "$ENV{DESTDIR}" STREQUAL "")
    execute_process(COMMAND "${ORVANE_UPDATE_DESKTOP_DATABASE}" -q "${CMAKE_INSTALL_PREFIX}/share/applications")
  endif()
]])

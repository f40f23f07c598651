# `cmake --install` lays the game out as a desktop package: the program in bin/, its assets in
# share/threefold/assets (the program finds them from its own folder) and a menu entry.
include(GNUInstallDirs)
if(NOT TARGET threefold)
  return()
endif()
set(THREEFOLD_ASSETS_DESTINATION ${CMAKE_INSTALL_DATADIR}/threefold/assets)
target_compile_definitions(threefold PRIVATE
  THREEFOLD_VERSION="${PROJECT_VERSION}"
  THREEFOLD_INSTALLED_ASSETS="${THREEFOLD_ASSETS_DESTINATION}")
install(TARGETS threefold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${THREEFOLD_ASSETS_DESTINATION})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/threefold.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The game's icon for the menu entry (Icon=threefold), at every size of the icon theme; made by
# tools/art/home/build.py from the same art the window shows.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

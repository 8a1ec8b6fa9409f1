# Installs the program's menu entries, file types and icons for the whole system: the ones the
# program writes when it installs itself for one person, made by a "-install" run in a
# throw-away home with none of the desktop's helper commands, the entries then starting the
# program where the package puts it. QUELDA_PROGRAM is the built program, QUELDA_SANDBOX a folder
# of the build to make the throw-away install in. file(INSTALL) puts DESTDIR in front itself.
set(share "${CMAKE_INSTALL_PREFIX}/share")
# A folder of its own for every run, so that a package build and the test of the install rules
# may run at once.
string(RANDOM LENGTH 12 run)
set(sandbox "${QUELDA_SANDBOX}-${run}")
file(REMOVE_RECURSE "${sandbox}")
file(MAKE_DIRECTORY "${sandbox}/home" "${sandbox}/runtime")
execute_process(
  COMMAND env -i "HOME=${sandbox}/home" "QUELDA_ROOT=${sandbox}/root"
          "XDG_RUNTIME_DIR=${sandbox}/runtime" "PATH=${sandbox}/no-commands"
          "${QUELDA_PROGRAM}" -install
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the program's own install failed (${result}):\n${output}")
endif()
set(data "${sandbox}/root/data")

file(INSTALL "${data}/mime/packages/quelda.xml" DESTINATION "${share}/mime/packages")
file(GLOB icon_sizes RELATIVE "${data}/icons/hicolor" "${data}/icons/hicolor/*")
foreach(size ${icon_sizes})
  file(INSTALL "${data}/icons/hicolor/${size}/apps/quelda.png"
       DESTINATION "${share}/icons/hicolor/${size}/apps")
endforeach()
foreach(entry quelda.desktop quelda-template.desktop)
  file(READ "${data}/applications/${entry}" text)
  string(REGEX REPLACE "\nExec=\"[^\"]*\"" "\nExec=${CMAKE_INSTALL_PREFIX}/bin/quelda" text "${text}")
  file(WRITE "${sandbox}/${entry}" "${text}")
  file(INSTALL "${sandbox}/${entry}" DESTINATION "${share}/applications")
endforeach()
file(REMOVE_RECURSE "${sandbox}")

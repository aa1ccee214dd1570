# The package manager's manifest set of the built installer (tools/make-manifest), kept with the
# release output in <build>/release/manifest. It is made from the installer as it ships (after
# its symbols went and it was signed) and checked against the schemas with Debian's
# python3-jsonschema and python3-yaml (scripts/setup-deps installs them).
find_program(PELMORA_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(PELMORA_MANIFEST_DIR "${CMAKE_BINARY_DIR}/release/manifest")
set(PELMORA_MANIFEST_FILES
    "${PELMORA_MANIFEST_DIR}/Pelmora.PelmoraP2P.yaml"
    "${PELMORA_MANIFEST_DIR}/Pelmora.PelmoraP2P.installer.yaml"
    "${PELMORA_MANIFEST_DIR}/Pelmora.PelmoraP2P.locale.en-US.yaml")
file(GLOB PELMORA_MANIFEST_SCHEMAS "${CMAKE_SOURCE_DIR}/tools/manifest-schemas/*.json")
add_custom_command(
  OUTPUT ${PELMORA_MANIFEST_FILES}
  COMMAND ${CMAKE_COMMAND} -E remove_directory "${PELMORA_MANIFEST_DIR}"
  COMMAND ${PELMORA_DEBIAN_PYTHON} "${CMAKE_SOURCE_DIR}/tools/make-manifest" $<TARGET_FILE:Install_Pelmora>
          "${CMAKE_SOURCE_DIR}" "${PELMORA_MANIFEST_DIR}"
  DEPENDS Install_Pelmora "${CMAKE_SOURCE_DIR}/tools/make-manifest" ${PELMORA_MANIFEST_SCHEMAS}
          "${CMAKE_SOURCE_DIR}/app/SilentInstall.h" "${CMAKE_SOURCE_DIR}/engine/UninstallEntry.h"
          "${CMAKE_SOURCE_DIR}/core/ProductNames.h" "${CMAKE_SOURCE_DIR}/web/HostNames.h"
  COMMENT "Making the package manager's manifest of Install_Pelmora.exe"
  VERBATIM)
add_custom_target(pelmora_manifest ALL DEPENDS ${PELMORA_MANIFEST_FILES})

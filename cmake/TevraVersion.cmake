# The one place the version comes from is project(... VERSION ...); the programs read it from a
# configured header, the package from PROJECT_VERSION.
configure_file(${CMAKE_CURRENT_LIST_DIR}/tevra_version.h.in
    ${PROJECT_BINARY_DIR}/generated/tevra_version.h @ONLY)
add_library(tevra_version INTERFACE)
target_include_directories(tevra_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

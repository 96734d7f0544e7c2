# CLI11 for the web build: its headers alone, without the rest of the host's /usr/include.
if(NOT TARGET CLI11::CLI11)
  set(cli11_headers ${CMAKE_BINARY_DIR}/web/cli11-include)
  file(MAKE_DIRECTORY ${cli11_headers})
  file(CREATE_LINK /usr/include/CLI ${cli11_headers}/CLI SYMBOLIC)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${cli11_headers})
endif()
set(CLI11_FOUND TRUE)

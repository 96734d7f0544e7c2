# nlohmann-json for the web build: its headers alone, without the rest of the host's /usr/include.
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(nlohmann_json_headers ${CMAKE_BINARY_DIR}/web/nlohmann-json-include)
  file(MAKE_DIRECTORY ${nlohmann_json_headers})
  file(CREATE_LINK /usr/include/nlohmann ${nlohmann_json_headers}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${nlohmann_json_headers})
endif()
set(nlohmann_json_FOUND TRUE)
